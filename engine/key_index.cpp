/*
 * Holds the key index as one malloc'd block with a used size and a larger capacity. Reset sizes it
 * for the caller to fill, and Append grows it by half again. TruncateTo and DropCutRecordAndCount
 * lower only the used size and never free memory, while Clear releases the block and Swap
 * exchanges blocks without copying.
 */
#include "engine/key_index.h"

#include <cstdlib>
#include <cstring>
#include <utility>

KeyIndex::~KeyIndex() { std::free(block_); }

bool KeyIndex::Reset(uint32_t size) {
  Clear();
  if (size == 0) return true;
  block_ = static_cast<uint8_t*>(std::malloc(size));
  if (block_ == nullptr) return false;
  size_ = capacity_ = size;
  return true;
}

bool KeyIndex::Append(const uint8_t* record, uint32_t length) {
  // The sum is formed in 64 bits so that a size near 4 GiB cannot wrap past the uint32_t limit.
  const uint64_t needed = static_cast<uint64_t>(size_) + length;
  if (needed > UINT32_MAX) return false;
  if (needed > capacity_) {
    // Growing by half again keeps a long import from copying the whole
    // index once per entry.
    uint64_t capacity = capacity_ + capacity_ / 2;
    if (capacity < needed) capacity = needed;
    // A floor for small indexes: capacity 0 with 40 bytes needed gives 0, then 40, then 256.
    if (capacity < 256) capacity = 256;
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    void* grown = std::realloc(block_, static_cast<size_t>(capacity));
    if (grown == nullptr) return false;
    block_ = static_cast<uint8_t*>(grown);
    capacity_ = static_cast<uint32_t>(capacity);
  }
  std::memcpy(block_ + size_, record, length);
  size_ = static_cast<uint32_t>(needed);
  return true;
}

void KeyIndex::TruncateTo(uint32_t size) {
  // Only ever shrinks; a larger size is ignored, and the capacity stays as it was.
  if (size < size_) size_ = size;
}

bool KeyIndex::DropCutRecordAndCount(uint32_t firstEntry, uint32_t entriesEnd,
                                     uint32_t* count) {
  *count = 0;
  uint32_t end = 0;
  KeyRecord record;
  // RecordAt fails at the end or at a record cut short, so `end` stops after the last whole
  // record.
  while (RecordAt(end, &record)) {
    const uint32_t offset = static_cast<uint32_t>(record.entryOffset);
    if (offset < firstEntry || offset >= entriesEnd) return false;
    end = record.end;
    ++*count;
  }
  TruncateTo(end);
  return true;
}

void KeyIndex::Clear() {
  std::free(block_);
  block_ = nullptr;
  size_ = capacity_ = 0;
}

void KeyIndex::Swap(KeyIndex& other) {
  std::swap(block_, other.block_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
}
