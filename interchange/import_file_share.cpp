/*
 * Swaps the caller's file for a CountingFile that forwards each read and adds up the bytes it
 * returns, keeping a raw pointer to it. At then pairs the lines done with the bytes read so far
 * and the known size. That pointer is valid only while the caller keeps the wrapping file alive.
 */
#include "interchange/import_file_share.h"

#include <utility>

class ImportFileShare::CountingFile : public SequentialFile {
 public:
  explicit CountingFile(std::unique_ptr<SequentialFile> file) : file_(std::move(file)) {}

  Status Read(size_t length, uint8_t* out, size_t* read) override {
    const Status status = file_->Read(length, out, read);
    // Only successful reads add to the count.
    if (status.ok()) bytesRead_ += static_cast<int64_t>(*read);
    return status;
  }

  int64_t bytesRead() const { return bytesRead_; }

 private:
  std::unique_ptr<SequentialFile> file_;
  int64_t bytesRead_ = 0;
};

ImportFileShare::ImportFileShare(std::unique_ptr<SequentialFile>* file, uint64_t size)
    : size_(static_cast<int64_t>(size)) {
  auto counting = std::make_unique<CountingFile>(std::move(*file));
  counting_ = counting.get();
  *file = std::move(counting);
}

ProgressReport ImportFileShare::At(int32_t done) const {
  return ProgressReport{done, counting_->bytesRead(), size_};
}
