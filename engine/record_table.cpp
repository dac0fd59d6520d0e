/*
 * Keeps the numbering of KeyIndex records, their dead marks and dead-byte counts, and finds a live
 * record by its entry offset. The lookup is a binary search over the records while their entry
 * positions ascend, and otherwise goes through a position map that FindLive builds lazily and that
 * Append and Kill clear or patch. Save marks the present state, and RollBack takes back every
 * append and kill made since, recomputing the counts from the KeyIndex, so it must be given the
 * same KeyIndex the records came from.
 */
#include "engine/record_table.h"

#include <algorithm>

#include "engine/byte_order.h"
#include "engine/tm_format.h"

namespace {

// Where the entry of the record at `start` lies in the file. Positions are
// compared as such: an offset of 2^31 or more travels as a negative int32_t.
uint32_t EntryPositionAt(const KeyIndex& keys, uint32_t start) {
  // The entry offset is the record's first four bytes in the KeyIndex.
  return DecodeU32(keys.data() + start);
}

}  // namespace

void RecordTable::Build(const KeyIndex& keys, uint32_t savedBytes) {
  Clear();
  KeyRecord record;
  // RecordAt fails at the first incomplete record, which ends the walk. Records that start below
  // savedBytes come first, so savedSize_ ends as their count: starts 0, 40 and 90 with savedBytes
  // 90 give 2.
  for (uint32_t start = 0; keys.RecordAt(start, &record); start = record.end) {
    Append(record.start, record.entryOffset);
    if (record.start < savedBytes) savedSize_ = size();
  }
}

void RecordTable::Clear() {
  // Swapping with an empty vector frees the memory, which clear would keep.
  std::vector<uint32_t>().swap(starts_);
  std::vector<bool>().swap(dead_);
  deadCount_ = deadKeyBytes_ = 0;
  ascending_ = true;
  byPosition_.clear();
  lastPosition_ = 0;
  savedSize_ = 0;
  killedSinceSave_.clear();
}

void RecordTable::Append(uint32_t start, int32_t entryOffset) {
  const uint32_t position = EntryPosition(entryOffset);
  // An equal position also ends the ascending order, because the binary search can find only one
  // record at a position.
  if (!starts_.empty() && position <= lastPosition_) {
    ascending_ = false;
    byPosition_.clear();  // built again when first needed
  }
  lastPosition_ = starts_.empty() ? position : std::max(lastPosition_, position);
  starts_.push_back(start);
  dead_.push_back(false);
  // The map is patched only once it exists. A map cleared just above stays empty and is built
  // whole by FindLive when first needed.
  if (!ascending_ && !byPosition_.empty()) byPosition_[position] = size() - 1;
}

uint32_t RecordTable::NumberAt(uint32_t start) const {
  // The binary search relies on the record starts ascending with the record numbers.
  const auto it = std::lower_bound(starts_.begin(), starts_.end(), start);
  return it != starts_.end() && *it == start ? static_cast<uint32_t>(it - starts_.begin())
                                             : kNone;
}

uint32_t RecordTable::FindLive(int32_t entryOffset, const KeyIndex& keys) const {
  const uint32_t position = EntryPosition(entryOffset);
  uint32_t found = kNone;
  if (ascending_) {
    uint32_t low = 0, high = size();
    while (low < high) {
      // This finds the first record whose position is not below the wanted one; with ascending
      // positions, at most one record can match.
      const uint32_t middle = low + (high - low) / 2;
      if (EntryPositionAt(keys, starts_[middle]) < position) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low < size() && EntryPositionAt(keys, starts_[low]) == position) found = low;
  } else {
    if (byPosition_.empty()) {
      // A later record at one offset is the one alive, if any is.
      for (uint32_t record = 0; record < size(); ++record) {
        // Dead records are left out, and a later live record at the same position overwrites an
        // earlier one.
        if (!dead_[record]) byPosition_[EntryPositionAt(keys, starts_[record])] = record;
      }
    }
    const auto it = byPosition_.find(position);
    if (it != byPosition_.end()) found = it->second;
  }
  return found != kNone && !dead_[found] ? found : kNone;
}

void RecordTable::Kill(uint32_t record, uint32_t keyLength) {
  if (dead_[record]) return;
  dead_[record] = true;
  ++deadCount_;
  deadKeyBytes_ += keyLength;
  // Only records from before the last save are remembered, since RollBack drops newer records
  // whole.
  if (record < savedSize_) killedSinceSave_.push_back(record);
  // The map holds only live records, so a kill makes it stale.
  if (!byPosition_.empty()) byPosition_.clear();
}

void RecordTable::Save() {
  savedSize_ = size();
  killedSinceSave_.clear();
}

void RecordTable::RollBack(const KeyIndex& keys) {
  // Deaths among the records about to be dropped are taken off the counts, with the key length
  // read back from the KeyIndex.
  for (uint32_t record = savedSize_; record < size(); ++record) {
    if (dead_[record]) {
      --deadCount_;
      KeyRecord key;
      if (keys.RecordAt(starts_[record], &key)) deadKeyBytes_ -= key.end - key.start;
    }
  }
  starts_.resize(savedSize_);
  dead_.resize(savedSize_);
  // Each of these numbers is below savedSize_, so it is still valid after the resize.
  for (uint32_t record : killedSinceSave_) {
    dead_[record] = false;
    --deadCount_;
    KeyRecord key;
    if (keys.RecordAt(starts_[record], &key)) deadKeyBytes_ -= key.end - key.start;
  }
  killedSinceSave_.clear();
  byPosition_.clear();
  lastPosition_ = starts_.empty() ? 0 : EntryPositionAt(keys, starts_.back());
  // Only an unordered table can regain its order, since the records that broke it may have been
  // dropped.
  if (!ascending_) {
    ascending_ = true;
    for (uint32_t record = 1; record < size(); ++record) {
      if (EntryPositionAt(keys, starts_[record]) <= EntryPositionAt(keys, starts_[record - 1])) {
        ascending_ = false;
        break;
      }
    }
  }
}
