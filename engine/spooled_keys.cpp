// Spooled keys: a TM opened for a walk over every entry (TmEngine::OpenToWalk)
// holds no more than a slice of its KeyIndex in memory. Open copies the
// KeyIndex into a KeyIndexSpool, record by record, under the state lock
// that Open holds anyway, checking each record as a load checks it; the
// walk reads the copy (entry_search.cpp); anything else loads it whole.

#include "engine/tm_engine_rep.h"

bool TmEngine::Rep::SpoolKeys(const SavedState& state, const TmHeader& header,
                              OpenResult* result, Status* status) {
  if (!KeyIndexSpool::Make(env, &spool).ok()) return false;
  KeyRecordStream records(
      [&state, &header](uint64_t at, size_t length, uint8_t* out, size_t* read) {
        return state.read(header.indexOffset + at, length, out, read);
      },
      header.indexSize);
  *result = OpenResult::kOpened;
  uint32_t count = 0;
  uint64_t told = 0;
  KeyRecord record;
  while (records.Next(&record)) {
    // As a loaded KeyIndex: an entry lies between the header and the
    // KeyIndex, and a count that disagrees means entries would be lost.
    const uint32_t entry = EntryPosition(record.entryOffset);
    if (entry < kTmHeaderSize || entry >= header.indexOffset) {
      *result = OpenResult::kDamaged;
      return true;
    }
    ++count;
    if (!spool->Append(record.words - 4, record.end - record.start).ok()) {
      spool.reset();
      return false;
    }
    if (records.bytesRead() != told) {
      told = records.bytesRead();
      if (loadProgress && !loadProgress(told, header.indexSize)) {
        *result = OpenResult::kCancelled;
        return true;
      }
    }
  }
  if (!records.status().ok()) {
    *status = records.status();
    *result = OpenResult::kIoError;
    return true;
  }
  if (!spool->Finish().ok()) {
    spool.reset();
    return false;
  }
  if (count != static_cast<uint32_t>(header.entryCount)) {
    *result = OpenResult::kDamaged;
    return true;
  }
  this->header = header;
  savedHeader = header;
  savedKeysSize = spool->size();
  savedLength = state.length;
  keysDeferred = true;
  return true;
}

bool TmEngine::Rep::LoadSpooledKeys() {
  if (!spool->ReadInto(&keys).ok()) {
    keys.Clear();
    return Fail(TmFailure::Cause::kUnreadable, path);
  }
  spool.reset();
  keysDeferred = false;
  return true;
}
