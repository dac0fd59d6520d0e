/*
 * Numbers key words. FindOrAdd copies each new word into arena_ and records its end in ends_, so
 * word id occupies [ends_[id-1], ends_[id]); it also puts a slot holding the word's hash and id+1
 * into the open-addressed table. Find and FindOrAdd probe linearly from hash & mask until they
 * reach an empty slot, comparing the stored hash before the bytes. Restore rebuilds the table from
 * a saved arena and its ends.
 */
#include "engine/word_dictionary.h"

#include <cstring>
#include <utility>

#include "engine/hash.h"

uint32_t WordDictionary::Hash(const KeyWord& word) {
  return TableHash32(word.bytes, word.length);
}

bool WordDictionary::Holds(uint32_t id, const KeyWord& word) const {
  // Word 0 starts at the arena's beginning.
  const uint32_t start = id == 0 ? 0 : ends_[id - 1];
  return ends_[id] - start == word.length &&
         std::memcmp(arena_.data() + start, word.bytes, word.length) == 0;
}

uint32_t WordDictionary::Find(const KeyWord& word) const {
  if (slots_.empty()) return kNone;
  const uint32_t hash = Hash(word);
  const size_t mask = slots_.size() - 1;
  // Probing always reaches an empty slot, because FindOrAdd keeps the table at most half full.
  for (size_t i = hash & mask; slots_[i].idPlusOne != 0; i = (i + 1) & mask) {
    if (slots_[i].hash == hash && Holds(slots_[i].idPlusOne - 1, word)) {
      return slots_[i].idPlusOne - 1;
    }
  }
  return kNone;
}

uint32_t WordDictionary::FindOrAdd(const KeyWord& word) {
  // Keeps at most half the slots in use: with 1024 slots the 512th word fits, but the 513th
  // doubles the table first. An empty table grows to 1024 on the first call.
  if ((size() + 1) * 2 > slots_.size()) Grow();
  const uint32_t hash = Hash(word);
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  for (; slots_[i].idPlusOne != 0; i = (i + 1) & mask) {
    if (slots_[i].hash == hash && Holds(slots_[i].idPlusOne - 1, word)) {
      return slots_[i].idPlusOne - 1;
    }
  }
  // The loop stopped at an empty slot i, where the new id goes. Ids are dense, each equal to the
  // count of words before it.
  const uint32_t id = size();
  arena_.append(reinterpret_cast<const char*>(word.bytes), word.length);
  ends_.push_back(static_cast<uint32_t>(arena_.size()));
  slots_[i] = Slot{hash, id + 1};
  return id;
}

bool WordDictionary::Restore(std::string arena, std::vector<uint32_t> ends) {
  Clear();
  uint32_t start = 0;
  for (uint32_t end : ends) {
    // Ends must strictly ascend, so no word is empty, and the last end must be the arena's size.
    if (end <= start || end > arena.size()) return false;
    start = end;
  }
  if (start != arena.size()) return false;
  arena_ = std::move(arena);
  ends_ = std::move(ends);
  size_t slots = 1024;
  while (slots < static_cast<size_t>(size()) * 2 + 2) slots *= 2;
  slots_.assign(slots, Slot{0, 0});
  const size_t mask = slots_.size() - 1;
  for (uint32_t id = 0; id < size(); ++id) {
    const uint32_t begin = id == 0 ? 0 : ends_[id - 1];
    const KeyWord word{reinterpret_cast<const uint8_t*>(arena_.data()) + begin,
                       ends_[id] - begin};
    const uint32_t hash = Hash(word);
    size_t i = hash & mask;
    while (slots_[i].idPlusOne != 0) i = (i + 1) & mask;
    slots_[i] = Slot{hash, id + 1};
  }
  return true;
}

void WordDictionary::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{0, 0});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.idPlusOne == 0) continue;
    // The stored hash places each slot again without reading the arena; ids are unchanged.
    size_t i = slot.hash & mask;
    while (slots_[i].idPlusOne != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void WordDictionary::Clear() {
  // Swapping with empty containers releases the capacity, which clear() would keep.
  std::string().swap(arena_);
  std::vector<uint32_t>().swap(ends_);
  std::vector<Slot>().swap(slots_);
}

size_t WordDictionary::MemoryUsage() const {
  // Counts capacity, the memory held, rather than size.
  return arena_.capacity() + ends_.capacity() * sizeof(uint32_t) +
         slots_.capacity() * sizeof(Slot);
}
