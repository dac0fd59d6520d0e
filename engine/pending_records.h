// PendingRecords: entry records added to a TM but not yet written to its
// file. An import adds one record after another at the end of the entries;
// a system call for each made importing a large file slow. The records
// collect here and reach the file in large pieces; reads of the file see
// them as if they were there already.

#ifndef TARVENNA_ENGINE_PENDING_RECORDS_H_
#define TARVENNA_ENGINE_PENDING_RECORDS_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/env.h"

class PendingRecords {
 public:
  // Large enough that writes cost nothing per entry, small enough to be
  // no memory worth counting.
  static constexpr size_t kFlushSize = 256 * 1024;

  bool empty() const { return bytes_.empty(); }
  bool full() const { return bytes_.size() >= kFlushSize; }

  // The bytes to append a record to that goes at `offset`, right behind
  // the pending ones.
  std::string& RecordsEndingAt(uint64_t offset) {
    if (bytes_.empty()) start_ = offset;
    return bytes_;
  }

  // Writes the records to `file` and forgets them, written or not: a write
  // that failed ends the change they belong to.
  Status Flush(File& file) {
    if (bytes_.empty()) return Status::Ok();
    const Status status = file.Write(
        start_, reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    Clear();
    return status;
  }

  void Clear() { bytes_.clear(); }

  // Reads `length` bytes of `file` at `offset` as they will be once the
  // pending records are written.
  Status Read(File& file, uint64_t offset, size_t length, uint8_t* out,
              size_t* read) const {
    Status status = file.Read(offset, length, out, read);
    if (!status.ok() || bytes_.empty()) return status;
    const uint64_t end = start_ + bytes_.size();
    const uint64_t from = std::max(offset, start_);
    const uint64_t to = std::min(offset + length, end);
    if (from >= to) return status;
    std::memcpy(out + (from - offset), bytes_.data() + (from - start_),
                static_cast<size_t>(to - from));
    if (from - offset <= *read) {
      *read = std::max(*read, static_cast<size_t>(to - offset));
    }
    return status;
  }

 private:
  uint64_t start_ = 0;
  std::string bytes_;
};

#endif  // TARVENNA_ENGINE_PENDING_RECORDS_H_
