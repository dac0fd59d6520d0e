#include "engine/env.h"

#include <cstdio>
#include <random>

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
