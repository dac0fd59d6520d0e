#include "engine/duplicate_index.h"

#include "engine/hash.h"

std::string DuplicateIndex::Texts(const std::string& source,
                                  const std::string& target,
                                  const std::string& type) {
  // A stored text ends at its first NUL, so a NUL can part them.
  std::string texts;
  texts.reserve(source.size() + target.size() + type.size() + 2);
  texts += source;
  texts += '\0';
  texts += target;
  texts += '\0';
  texts += type;
  return texts;
}

void DuplicateIndex::Add(const std::string& texts, uint32_t recordStart) {
  Insert(Hash32(texts.data(), texts.size()), recordStart);
}

std::vector<uint32_t> DuplicateIndex::Candidates(const std::string& texts) const {
  std::vector<uint32_t> found;
  if (slots_.empty()) return found;
  const uint32_t hash = Hash32(texts.data(), texts.size());
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask; slots_[i].recordStartPlusOne != 0;
       i = (i + 1) & mask) {
    if (slots_[i].hash == hash) found.push_back(slots_[i].recordStartPlusOne - 1);
  }
  return found;
}

void DuplicateIndex::Clear() {
  std::vector<Slot>().swap(slots_);
  count_ = 0;
}

void DuplicateIndex::Insert(uint32_t hash, uint32_t recordStart) {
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
      Insert(slot.hash, slot.recordStartPlusOne - 1);
    }
  }
}
