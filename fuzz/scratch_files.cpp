/*
 * Hands out scratch file paths in the temporary folder, named by the process id and the caller's
 * name. A leftover file and its rollback journal are deleted as soon as a path is handed out, and
 * both are deleted again when the ScratchFiles object is destroyed.
 */
#include "fuzz/scratch_files.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/env.h"
#include "engine/rollback_journal.h"

ScratchFiles::~ScratchFiles() {
  for (const std::string& path : paths_) std::remove(path.c_str());
}

std::string ScratchFiles::Path(const std::string& name) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  const std::string path =
      (folder / ("tarvenna-fuzz-" + std::to_string(getpid()) + "-" + name))
          .string();
  // `canonical` starts as the path, so the journal path is built from a value even if
  // CanonicalPath leaves it unchanged; the call's result is not checked.
  std::string canonical = path;
  Env::Default()->CanonicalPath(path, &canonical);
  for (const std::string& file : {path, JournalPathFor(canonical)}) {
    std::remove(file.c_str());
    paths_.push_back(file);
  }
  return path;
}

bool WriteWholeFile(const std::string& path, const uint8_t* data,
                    size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // An empty size skips fwrite, so a zero-length write makes an empty file and does not use
  // `data`.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}
