// TmEngine::UpdateEntry and DeleteEntry: a TM corrected. Both change only
// the KeyIndex and what lies behind the last entry, as adding does, so the
// rollback journal keeps them as safe, and the file keeps its format.

#include "engine/source_key.h"
#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

using Rep = TmEngine::Rep;

// The live record of the entry at `offset`, or RecordTable::kNone.
uint32_t LiveRecordOf(Rep& rep, int32_t offset) {
  if (offset == kNoEntryOffset || EntryPosition(offset) < kTmHeaderSize) return RecordTable::kNone;
  return rep.Records().FindLive(offset, rep.keys);
}

// Counts the entry at `offset` deleted: its key record out of the index,
// its record's bytes dead in the file.
void Bury(Rep& rep, uint32_t record, int32_t offset) {
  KeyRecord key;
  rep.keys.RecordAt(rep.records.StartOf(record), &key);
  TmEntry old;
  // A record that cannot be read is counted as the least it can be.
  rep.header.deadBytes += rep.ReadEntryAt(old, offset) ? old.RecordLength() : 24;
  rep.records.Kill(record, key.end - key.start);
  --rep.header.entryCount;
  rep.unsaved = true;
  ++rep.changes;
}

}  // namespace

bool TmEngine::HoldsEntryAt(int32_t offset) {
  // A TM whose KeyIndex is on the disk is changed by nobody: an entry a
  // query found is there.
  if (rep_->keysDeferred && rep_->entriesFound.count(offset) > 0) return true;
  return rep_->file && LiveRecordOf(*rep_, offset) != RecordTable::kNone;
}

ChangeOutcome TmEngine::UpdateEntry(int32_t offset, const TmEntry& entry,
                                    int32_t* newOffset) {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  if (!rep.CheckWritable()) return ChangeOutcome::kError;
  const uint32_t record = LiveRecordOf(rep, offset);
  if (record == RecordTable::kNone) return ChangeOutcome::kNotFound;
  SourceKey key(entry.source.c_str(), rep.keyRules());
  uint32_t texts = 0;
  // The entry may keep its own texts (a new ID, a new position): it is no
  // duplicate of itself.
  switch (rep.Examine(entry, key, &texts, rep.records.StartOf(record))) {
    case Rep::Verdict::kRefused: return ChangeOutcome::kError;
    case Rep::Verdict::kEmpty: return ChangeOutcome::kEmpty;
    case Rep::Verdict::kDuplicate: return ChangeOutcome::kDuplicate;
    case Rep::Verdict::kFine: break;
  }
  // The new record first: should it fail, the old one is untouched.
  int32_t written = -1;
  if (!rep.Append(entry, key, texts, &written)) return ChangeOutcome::kError;
  Bury(rep, record, offset);
  if (newOffset) *newOffset = written;
  return ChangeOutcome::kDone;
}

ChangeOutcome TmEngine::DeleteEntry(int32_t offset) {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  if (!rep.CheckWritable()) return ChangeOutcome::kError;
  const uint32_t record = LiveRecordOf(rep, offset);
  if (record == RecordTable::kNone) return ChangeOutcome::kNotFound;
  Bury(rep, record, offset);
  return ChangeOutcome::kDone;
}

uint32_t TmEngine::DeadBytes() const { return rep_->header.deadBytes; }

uint32_t TmEngine::Compactions() const { return rep_->header.compactions; }

bool TmEngine::WorthCompacting() const {
  const TmHeader& header = rep_->header;
  const uint32_t entryBytes = header.indexOffset - kTmHeaderSize;
  const uint32_t dead = std::min(header.deadBytes, entryBytes);
  return dead >= kCompactionFloor && dead > entryBytes - dead;
}

bool TmEngine::LiveKeyFrom(uint32_t start, KeyRecord* record) const {
  return rep_->LiveRecordFrom(start, record);
}

uint64_t TmEngine::ChangeCount() const { return rep_->changes; }
