/*
 * Hands out a KeyIndex's records in order from a sliding buffer: Next parses at next_ within the
 * used_ bytes, and when no complete record remains, Refill moves the unparsed tail to the front
 * and reads behind it, until size_ bytes are fetched or a read fails.
 */
#include "engine/key_record_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

KeyRecordStream::KeyRecordStream(Reader read, uint32_t size, size_t bufferBytes)
    : read_(std::move(read)), size_(size), buffer_(std::max<size_t>(bufferBytes, 16)) {}

bool KeyRecordStream::Next(KeyRecord* record) {
  for (;;) {
    if (ParseKeyRecord(buffer_.data(), used_, next_, record)) {
      next_ = record->end;
      record->start += bufferStart_;
      record->end += bufferStart_;
      return true;
    }
    if (!Refill()) return false;
  }
}

bool KeyRecordStream::Refill() {
  if (!status_.ok() || fetched_ >= size_) return false;
  // What is left is the beginning of a record: moved to the front, with
  // room behind it for at least as much again.
  const uint32_t kept = used_ - next_;
  std::memmove(buffer_.data(), buffer_.data() + next_, kept);
  bufferStart_ += next_;
  used_ = kept;
  next_ = 0;
  // Doubling whenever less than half is free lets a record longer than the buffer fit after a few
  // rounds.
  if (buffer_.size() - kept < buffer_.size() / 2) buffer_.resize(buffer_.size() * 2);
  const size_t wanted = std::min<uint64_t>(buffer_.size() - kept, size_ - fetched_);
  size_t got = 0;
  status_ = read_(fetched_, wanted, buffer_.data() + kept, &got);
  // Without this, a read that returns nothing before size_ would have Next call Refill forever.
  if (status_.ok() && got == 0) {
    status_ = Status::Error(Status::Code::kIoError, "The key index ends before its size");
  }
  if (!status_.ok()) return false;
  used_ += static_cast<uint32_t>(got);
  fetched_ += got;
  return true;
}
