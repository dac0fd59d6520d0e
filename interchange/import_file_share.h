// ImportFileShare: how much of an import's file has been read, counted
// where the bytes are read, before any decoding, so that an import can say
// what share of the file is done whatever the file's encoding or format.

#ifndef TARVENNA_INTERCHANGE_IMPORT_FILE_SHARE_H_
#define TARVENNA_INTERCHANGE_IMPORT_FILE_SHARE_H_

#include <cstdint>
#include <memory>

#include "engine/env.h"
#include "interchange/interchange_result.h"

class ImportFileShare {
 public:
  // Wraps `*file` in a file that counts what is read through it; `size` is
  // the file's size, 0 where it is not known (a pipe).
  ImportFileShare(std::unique_ptr<SequentialFile>* file, uint64_t size);

  // The progress of an import that has done `done` lines or units.
  ProgressReport At(int32_t done) const;

 private:
  class CountingFile;

  const CountingFile* counting_;
  int64_t size_;
};

#endif  // TARVENNA_INTERCHANGE_IMPORT_FILE_SHARE_H_
