// OutputBuffer: collects an export's bytes and writes them to its file in
// large pieces, remembering the first write that failed, so that a full
// disk is reported instead of a document silently cut short.

#ifndef TARVENNA_INTERCHANGE_OUTPUT_BUFFER_H_
#define TARVENNA_INTERCHANGE_OUTPUT_BUFFER_H_

#include <cstdint>
#include <string>

#include "engine/env.h"

class OutputBuffer {
 public:
  explicit OutputBuffer(WritableFile* file) : file_(file) {}

  void Put(char byte) { bytes_ += byte; }
  void Put(const char* bytes, size_t length) { bytes_.append(bytes, length); }
  void Put(const std::string& bytes) { bytes_ += bytes; }

  // Writes what is buffered once it has grown large.
  void FlushIfFull() {
    if (bytes_.size() >= kFlushSize) Flush();
  }

  // Writes what is buffered; the first failure of this or any earlier write.
  const Status& Flush() {
    if (!bytes_.empty() && status_.ok()) {
      status_ = file_->Append(reinterpret_cast<const uint8_t*>(bytes_.data()),
                              bytes_.size());
    }
    bytes_.clear();
    return status_;
  }

 private:
  static constexpr size_t kFlushSize = 1 << 16;

  WritableFile* file_;
  std::string bytes_;
  Status status_;
};

#endif  // TARVENNA_INTERCHANGE_OUTPUT_BUFFER_H_
