// RecordTable: every KeyRecord of the open TM by its number, in KeyIndex
// order: where it starts in the KeyIndex, and whether its entry has been
// deleted (or edited, which writes it anew as another record).
//
// A deleted record stays in the in-memory KeyIndex, so that no record's
// number or position ever changes while the TM is open and the word and
// duplicate indexes stay valid; every reader of the index passes it over,
// and a save writes only the live records. Records are appended in the
// order their entries were written, so their entry offsets ascend, and an
// entry is found by its offset with a binary search (a foreign file whose
// offsets do not ascend is looked up through a table instead).

#ifndef TARVENNA_ENGINE_RECORD_TABLE_H_
#define TARVENNA_ENGINE_RECORD_TABLE_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/key_index.h"

class RecordTable {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Numbers every complete record of `keys`, all live; those that start
  // before `savedBytes` are the ones last saved.
  void Build(const KeyIndex& keys, uint32_t savedBytes);
  void Clear();

  // Numbers a record appended to the KeyIndex.
  void Append(uint32_t start, int32_t entryOffset);

  uint32_t size() const { return static_cast<uint32_t>(starts_.size()); }
  uint32_t StartOf(uint32_t record) const { return starts_[record]; }
  bool IsDead(uint32_t record) const { return dead_[record]; }
  // The number of the record that starts at `start` in the KeyIndex.
  uint32_t NumberAt(uint32_t start) const;
  // The number of the live record whose entry lies at `entryOffset`, or
  // kNone.
  uint32_t FindLive(int32_t entryOffset, const KeyIndex& keys) const;

  // Marks a record dead; `keyLength` is its length in the KeyIndex.
  void Kill(uint32_t record, uint32_t keyLength);
  uint32_t deadCount() const { return deadCount_; }
  uint32_t deadKeyBytes() const { return deadKeyBytes_; }

  // The table as last saved: Save makes the present state that; RollBack
  // returns to it, taking back records appended and deaths since.
  void Save();
  void RollBack(const KeyIndex& keys);

 private:
  std::vector<uint32_t> starts_;
  std::vector<bool> dead_;
  uint32_t deadCount_ = 0;
  uint32_t deadKeyBytes_ = 0;
  bool ascending_ = true;  // entry offsets ascend with the record numbers
  // By entry position, when they do not.
  mutable std::unordered_map<uint32_t, uint32_t> byPosition_;
  uint32_t lastPosition_ = 0;  // the highest entry position appended

  uint32_t savedSize_ = 0;
  std::vector<uint32_t> killedSinceSave_;
};

#endif  // TARVENNA_ENGINE_RECORD_TABLE_H_
