// KeyIndex: every entry's KeyRecord, byte for byte as at the end of the file.
//
// The block is kept whole in memory while a TM is open (but for the two
// ways of opening, in tm_engine.h, that leave it on the disk): matching
// works on it in place and never reads the index from disk. Records are only ever
// appended (and the last one taken back when its entry could not be
// written), so a record's position in the block never changes while the
// TM is open; a compaction gives the TM a new block.

#ifndef TARVENNA_ENGINE_KEY_INDEX_H_
#define TARVENNA_ENGINE_KEY_INDEX_H_

#include <cstdint>

#include "engine/byte_order.h"
#include "engine/key_record.h"

class KeyIndex {
 public:
  KeyIndex() = default;
  ~KeyIndex();
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // Replaces the contents by `size` uninitialised bytes for the caller to
  // fill. False when they cannot be allocated; the index is then empty.
  bool Reset(uint32_t size);

  // Appends one record. False, with nothing changed, when out of memory.
  bool Append(const uint8_t* record, uint32_t length);

  // Drops every byte from `size` on.
  void TruncateTo(uint32_t size);

  // Drops the bytes after the last complete record (a record cut short at
  // the end of a damaged index, which no reader ever reaches) and counts
  // the records. False when a record's entry offset lies outside
  // [firstEntry, entriesEnd), where no entry can be.
  bool DropCutRecordAndCount(uint32_t firstEntry, uint32_t entriesEnd,
                             uint32_t* count);

  void Clear();
  void Swap(KeyIndex& other);

  uint8_t* data() { return block_; }
  const uint8_t* data() const { return block_; }
  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // The complete record that starts at `start`, if there is one.
  bool RecordAt(uint32_t start, KeyRecord* record) const {
    return ParseKeyRecord(block_, size_, start, record);
  }
  // The entry offset of a record known to be whole (one the RecordTable
  // numbers), without reading its words; -1 past the end.
  int32_t EntryOffsetAt(uint32_t start) const {
    if (static_cast<uint64_t>(start) + 4 > size_) return -1;
    return DecodeI32(block_ + start);
  }

 private:
  uint8_t* block_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

#endif  // TARVENNA_ENGINE_KEY_INDEX_H_
