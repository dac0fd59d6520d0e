/*
 * Copies key index bytes into a temporary file through a buffer that is flushed whenever it
 * reaches 1 MiB, and Finish writes whatever is left. size_ counts the bytes appended and written_
 * counts those already in the file. Records and ReadInto read only written_ bytes, so Finish must
 * run first for them to see everything.
 */
#include "engine/key_index_spool.h"

#include <utility>

namespace {

constexpr size_t kBufferBytes = size_t{1} << 20;

}  // namespace

Status KeyIndexSpool::Make(Env* env, std::unique_ptr<KeyIndexSpool>* spool) {
  std::unique_ptr<File> file;
  const Status status = env->NewTemporaryFile(&file);
  if (!status.ok()) return status;
  spool->reset(new KeyIndexSpool(std::move(file)));
  return Status::Ok();
}

Status KeyIndexSpool::Append(const uint8_t* data, size_t length) {
  // Checked before buffering, so a refused append changes nothing.
  if (uint64_t{size_} + length > UINT32_MAX) {
    return Status::Error(Status::Code::kInvalidArgument, "A key index is below 4 GiB");
  }
  buffer_.insert(buffer_.end(), data, data + length);
  size_ += static_cast<uint32_t>(length);
  return buffer_.size() >= kBufferBytes ? Finish() : Status::Ok();
}

Status KeyIndexSpool::Finish() {
  if (buffer_.empty()) return Status::Ok();
  const Status status = file_->Write(written_, buffer_.data(), buffer_.size());
  if (!status.ok()) return status;
  written_ += static_cast<uint32_t>(buffer_.size());
  buffer_.clear();
  return Status::Ok();
}

KeyRecordStream KeyIndexSpool::Records() {
  // The lambda keeps its own reference to the file, so the stream can outlive the spool.
  std::shared_ptr<File> file = file_;
  return KeyRecordStream(
      [file](uint64_t at, size_t length, uint8_t* out, size_t* read) {
        return file->Read(at, length, out, read);
      },
      written_);
}

Status KeyIndexSpool::ReadInto(KeyIndex* keys) {
  if (!keys->Reset(written_)) return Status::Error(Status::Code::kIoError, "Out of memory");
  size_t read = 0;
  const Status status = file_->Read(0, written_, keys->data(), &read);
  if (status.ok() && read != written_) {
    return Status::Error(Status::Code::kIoError, "The copy of the key index is cut short");
  }
  return status;
}
