// MemoryInput: bytes held in memory, read through as a file is.

#ifndef TARVENNA_DOCUMENTS_MEMORY_INPUT_H_
#define TARVENNA_DOCUMENTS_MEMORY_INPUT_H_

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/env.h"

class MemoryInput : public SequentialFile {
 public:
  explicit MemoryInput(const std::string& bytes) : bytes_(bytes) {}

  Status Read(size_t length, uint8_t* out, size_t* read) override {
    *read = std::min(length, bytes_.size() - at_);
    std::memcpy(out, bytes_.data() + at_, *read);
    at_ += *read;
    return Status::Ok();
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

#endif  // TARVENNA_DOCUMENTS_MEMORY_INPUT_H_
