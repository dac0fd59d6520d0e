// KeyIndexSpool: a TM's KeyIndex as last saved, copied into a temporary file
// of the process's own, for a walk over every entry (an export) of a TM
// whose KeyIndex is too large to hold in memory.
//
// A walk cannot read the KeyIndex from the TM itself as it goes: a writer's
// save lets its next change write entries over the KeyIndex it replaced,
// and holding the state lock through a long export would make every writer
// give up. The copy is made at Open, under the state lock, and the walk
// then reads it a slice at a time, seeing the TM as it was opened however
// often others save meanwhile. The temporary file is gone when the spool
// is destroyed, or when the process dies.

#ifndef TARVENNA_ENGINE_KEY_INDEX_SPOOL_H_
#define TARVENNA_ENGINE_KEY_INDEX_SPOOL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/env.h"
#include "engine/key_index.h"
#include "engine/key_record_stream.h"
#include "engine/status.h"

class KeyIndexSpool {
 public:
  // An empty spool; kInvalidArgument where the Env makes no temporary
  // files.
  static Status Make(Env* env, std::unique_ptr<KeyIndexSpool>* spool);

  // Appends bytes of the KeyIndex, through a buffer of bounded size.
  Status Append(const uint8_t* data, size_t length);
  // Writes what the buffer holds: the copy is then whole, to be read.
  Status Finish();

  uint32_t size() const { return size_; }
  // The copy's records, from the first; the stream may outlive the spool.
  KeyRecordStream Records();
  // The whole copy, for a TM that needs its KeyIndex in memory after all.
  Status ReadInto(KeyIndex* keys);

 private:
  explicit KeyIndexSpool(std::unique_ptr<File> file) : file_(std::move(file)) {}

  // Shared with the streams handed out, which may outlive the spool.
  std::shared_ptr<File> file_;
  std::vector<uint8_t> buffer_;
  uint32_t size_ = 0;     // bytes appended
  uint32_t written_ = 0;  // of them, in the file
};

#endif  // TARVENNA_ENGINE_KEY_INDEX_SPOOL_H_
