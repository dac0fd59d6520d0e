#include "engine/env.h"

bool FileExists(Env* env, const std::string& path) {
  FileInfo info;
  return env->Stat(path, false, &info).ok();
}
