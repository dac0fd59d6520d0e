#include "engine/duplicate_index.h"

#include <cstring>
#include <initializer_list>

#include "engine/hash.h"

uint32_t DuplicateIndex::TextsHash(const char* source, const char* target,
                                   const char* type) {
  // A NUL parts the texts, since none of them holds one.
  Hasher hash;
  for (const char* text : {source, target, type}) {
    hash.Add(text, std::strlen(text)).AddByte(0);
  }
  return hash.Value32();
}

void DuplicateIndex::Candidates(uint32_t hash,
                                std::vector<uint32_t>& records) const {
  records.clear();
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask; slots_[i].recordStartPlusOne != 0;
       i = (i + 1) & mask) {
    if (slots_[i].hash == hash) records.push_back(slots_[i].recordStartPlusOne - 1);
  }
}

void DuplicateIndex::Clear() {
  std::vector<Slot>().swap(slots_);
  count_ = 0;
}

void DuplicateIndex::Add(uint32_t hash, uint32_t recordStart) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].recordStartPlusOne != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, recordStart + 1};
  ++count_;
}

void DuplicateIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{0, 0});
  count_ = 0;
  for (const Slot& slot : old) {
    if (slot.recordStartPlusOne != 0) {
      Add(slot.hash, slot.recordStartPlusOne - 1);
    }
  }
}
