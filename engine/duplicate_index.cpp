/*
 * A hash table with open addressing and linear probing files each record's KeyIndex start under
 * the hash of its three texts. Add keeps the table at most half full, so a probe always meets an
 * empty slot. Candidates walks from the hash's home slot to that empty slot and returns every
 * start filed under exactly that hash. No slot is emptied alone; only Clear drops them all.
 */
#include "engine/duplicate_index.h"

#include <cstring>
#include <initializer_list>

#include "engine/hash.h"

uint32_t DuplicateIndex::TextsHash(const char* source, const char* target,
                                   const char* type) {
  // Each text's hash goes into the next one's seat, so that moving a word
  // from one text to the next makes another hash.
  uint32_t hash = 0;
  for (const char* text : {source, target, type}) {
    // The hash after source is h(source), then h(source) times the constant plus h(target), and so
    // on.
    hash = hash * 0x9E3779B1u + TableHash32(text, std::strlen(text));
  }
  return hash;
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
  // With 64 slots the 33rd record doubles the table to 128; an empty table becomes 64.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].recordStartPlusOne != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, recordStart + 1};
  ++count_;
}

void DuplicateIndex::Reserve(uint32_t count) {
  size_t size = slots_.empty() ? 64 : slots_.size();
  while (size < uint64_t{count} * 2) size *= 2;
  if (size == slots_.size()) return;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(size, Slot{0, 0});
  count_ = 0;
  for (const Slot& slot : old) {
    // count_ was reset, so Add counts each record again as it files it under the new mask.
    if (slot.recordStartPlusOne != 0) Add(slot.hash, slot.recordStartPlusOne - 1);
  }
}

void DuplicateIndex::Grow() { Reserve(static_cast<uint32_t>(slots_.size())); }
