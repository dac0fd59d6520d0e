// What every Env shares: the tests of a path, the making of a file beside
// another, and a mapping read whole for an Env that maps no file.

#include "engine/env.h"

#include <cstdio>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// A file read whole into memory, where the Env maps none.
class FileInMemory : public MappedFile {
 public:
  explicit FileInMemory(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  const uint8_t* data() const override { return bytes_.data(); }
  uint64_t size() const override { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<MappedFile> BytesAsMappedFile(std::vector<uint8_t> bytes) {
  return std::make_unique<FileInMemory>(std::move(bytes));
}

Status Env::NewTemporaryFile(std::unique_ptr<File>*) {
  return Status::Error(Status::Code::kInvalidArgument, "No temporary files here");
}

Status Env::MapFile(const std::string& path, std::unique_ptr<MappedFile>* mapped) {
  std::unique_ptr<File> file;
  Status status = OpenFile(path, false, true, &file);
  FileInfo info;
  if (status.ok()) status = file->Info(&info);
  if (!status.ok()) return status;
  if (info.size > SIZE_MAX) return Status::Error(Status::Code::kNoSpace, "File too large to map");
  std::vector<uint8_t> bytes(static_cast<size_t>(info.size));
  size_t read = 0;
  status = file->Read(0, bytes.size(), bytes.data(), &read);
  if (!status.ok()) return status;
  bytes.resize(read);
  *mapped = BytesAsMappedFile(std::move(bytes));
  return Status::Ok();
}

bool FileExists(Env* env, const std::string& path) {
  FileInfo info;
  return env->Stat(path, false, &info).ok();
}

Status CreateFileBeside(Env* env, const std::string& path, uint32_t permissions,
                        std::string* created, std::unique_ptr<File>* file) {
  static std::mt19937 random{std::random_device{}()};
  Status status;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "~%06x", static_cast<unsigned>(random() & 0xFFFFFF));
    *created = path + suffix;
    status = env->CreateNewFile(*created, permissions, file);
    if (status.code() != Status::Code::kExists) break;
  }
  return status;
}
