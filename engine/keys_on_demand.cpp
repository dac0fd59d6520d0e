// Keys on demand: a process that opens a TM to answer one query reads the
// header, the pages of the stored word index the query needs, and the key
// records it scores, instead of the whole KeyIndex (880 MB at ten million
// entries) and the whole word index.
//
// Nothing read at Open but the header is kept in memory, so a query must
// read the TM as it was opened. A writer saves under the exclusive state
// lock, and may write over the old KeyIndex once it has journalled it; so a
// query holds the shared state lock while it reads key records, and reads
// them as Open would read them now: from the file, or through the journal
// while a change is under way. If the TM as last saved is no longer the one
// opened, the query loads the whole KeyIndex of the TM as it now is and goes
// on as any TM does: the opened state is gone, and a stale word index is
// never used for the new one.

#include <algorithm>

#include "engine/tm_engine_rep.h"
#include "engine/word_index_file.h"

namespace {

using Rep = TmEngine::Rep;

// Whether the TM that `state` reads is the one last loaded.
bool IsTheOneLoaded(const Rep& rep, const Rep::SavedState& state) {
  uint8_t bytes[kTmHeaderSize];
  size_t read = 0;
  TmHeader header;
  if (state.length != rep.savedLength || !state.read(0, sizeof bytes, bytes, &read).ok() ||
      read != sizeof bytes || !DecodeTmHeader(bytes, &header)) {
    return false;
  }
  const TmHeader& saved = rep.savedHeader;
  return SameTm(header, saved) && header.entryCount == saved.entryCount &&
         header.indexOffset == saved.indexOffset && header.indexSize == saved.indexSize &&
         header.deadBytes == saved.deadBytes && header.compactions == saved.compactions;
}

// The shared state lock, as a reader loading the TM takes it; false when
// it could not be had (the failure recorded). `locked` tells whether there
// is one to release: a file system without locks has none.
bool LockToRead(Rep& rep, bool* locked) {
  const Status status = rep.LockState(LockKind::kShared);
  *locked = status.ok();
  if (status.ok() || status.code() == Status::Code::kLocksUnsupported) return true;
  return rep.Fail(TmFailure::Cause::kInUse, rep.path, status);
}

void Unlock(Rep& rep, bool locked) {
  if (rep.journal) rep.journal->Release();
  if (locked && rep.file) rep.file->Unlock(LockSlot::kState);
}

}  // namespace

bool TmEngine::Rep::LoadDeferredKeys() {
  if (!keysDeferred) return true;
  if (spool) return LoadSpooledKeys();
  // Within a query the lock is held already.
  if (queryState.read) return LoadKeysFrom(queryState);
  bool locked = false;
  if (!LockToRead(*this, &locked)) return false;
  SavedState state;
  const bool same = FindSavedStateNow(&state) && IsTheOneLoaded(*this, state);
  const bool loaded = file && LoadKeysFrom(state);
  Unlock(*this, locked);
  if (!same) words.Clear();
  return loaded;
}

bool TmEngine::Rep::BeginQuery() {
  if (!keysDeferred) return false;
  if (spool) {
    LoadSpooledKeys();
    return false;
  }
  if (!LockToRead(*this, &queryLocked)) return false;
  if (FindSavedStateNow(&queryState) && IsTheOneLoaded(*this, queryState)) return true;
  if (file) {
    words.Clear();
    LoadKeysFrom(queryState);
  }
  EndQuery();
  return false;
}

void TmEngine::Rep::EndQuery() {
  Unlock(*this, queryLocked);
  queryLocked = false;
  queryState = SavedState();
}

bool TmEngine::Rep::ReadSavedKeys(uint32_t at, uint32_t length, uint8_t* out) {
  size_t read = 0;
  return queryState.read &&
         queryState.read(static_cast<uint64_t>(savedHeader.indexOffset) + at, length, out, &read)
             .ok() &&
         read == length;
}

bool TmEngine::Rep::KeyRecordFromFile(uint32_t start, KeyRecord* record) {
  if (!queryState.read) return false;
  const uint32_t size = savedKeysSize;
  if (start >= size) return false;
  // Most records are a few dozen bytes; a longer one is read again whole.
  uint32_t want = std::min<uint32_t>(256, size - start);
  for (;;) {
    keyBytes.resize(want);
    if (!ReadSavedKeys(start, want, keyBytes.data())) return false;
    if (ParseKeyRecord(keyBytes.data(), want, 0, record)) break;
    if (want == size - start) return false;
    want = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{want} * 4, size - start));
  }
  record->start += start;
  record->end += start;
  // As Open checks every record: an entry lies between the header and the
  // KeyIndex.
  const uint32_t entry = EntryPosition(record->entryOffset);
  return entry >= kTmHeaderSize && entry < savedHeader.indexOffset;
}

std::string TmEngine::Rep::WordsStamp() {
  if (keysDeferred && !queryState.read) LoadDeferredKeys();
  if (!keysDeferred) return WordIndexStamp(savedHeader, keys);
  return WordIndexStamp(savedHeader, savedKeysSize,
                        [this](uint32_t at, uint32_t length, uint8_t* out) {
                          return ReadSavedKeys(at, length, out);
                        });
}
