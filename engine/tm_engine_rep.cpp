// The basic operations of a TmEngine's inside, shared by the files that
// implement the engine: failures, reading the file, the state lock.

#include <vector>

#include "engine/tm_engine_rep.h"

namespace {

// How long a store waits for the state lock that another holds: a reader
// loading a large TM, or a writer journalling one, takes it for about a
// second at most on a healthy disk.
constexpr int kStateLockPauseMicros = 10 * 1000;
constexpr int kStateLockPauses = 1000;

// An entry record is at most 24 bytes and four texts of kMaxTextLength;
// most are far shorter, and one read of this much takes them whole.
constexpr size_t kFirstEntryRead = 512;

}  // namespace

bool TmEngine::Rep::Fail(TmFailure::Cause cause, const std::string& failedPath,
                         const Status& status) {
  failure.cause = cause;
  failure.path = failedPath;
  failure.status = status;
  return false;
}

Status TmEngine::Rep::ReadAt(uint64_t offset, size_t length, uint8_t* out,
                             size_t* read) {
  return pending.Read(*file, offset, length, out, read);
}

bool TmEngine::Rep::ReadEntryAt(TmEntry& entry, int32_t offset) {
  if (!file || offset == kNoEntryOffset) return false;
  uint8_t first[kFirstEntryRead];
  size_t read = 0;
  if (!ReadAt(static_cast<uint32_t>(offset), sizeof first, first, &read).ok()) {
    return false;
  }
  size_t needed = 0;
  if (entry.ReadFrom(first, read, &needed)) return true;
  // A record longer than the first read, unless it cannot be one.
  if (needed == 0 || read < sizeof first) return false;
  std::vector<uint8_t> whole(24 + 4 * static_cast<size_t>(kMaxTextLength));
  return ReadAt(static_cast<uint32_t>(offset), whole.size(), whole.data(), &read)
             .ok() &&
         entry.ReadFrom(whole.data(), read, &needed);
}

Status TmEngine::Rep::WaitForLock(LockSlot slot, LockKind kind) {
  Status status;
  for (int pause = 0;; ++pause) {
    status = file->Lock(slot, kind);
    if (status.code() != Status::Code::kBusy || pause == kStateLockPauses) {
      return status;
    }
    env->SleepForMicroseconds(kStateLockPauseMicros);
  }
}

// A writer first announces itself on the pending lock, which new readers
// respect, so that readers coming one after another cannot keep it waiting
// for ever; those already loading finish, and then it has its turn.
Status TmEngine::Rep::LockState(LockKind kind) {
  Status status = WaitForLock(LockSlot::kPending, kind);
  // Where the file system takes no locks, there is no state lock either.
  if (status.code() == Status::Code::kLocksUnsupported) return status;
  if (!status.ok()) return status;
  if (kind == LockKind::kShared) {
    status = WaitForLock(LockSlot::kState, kind);
    // A reader that holds the state lock needs the pending one no more.
    file->Unlock(LockSlot::kPending);
    return status;
  }
  status = WaitForLock(LockSlot::kState, kind);
  if (!status.ok()) file->Unlock(LockSlot::kPending);
  return status;
}

void TmEngine::Rep::UnlockState() {
  file->Unlock(LockSlot::kState);
  file->Unlock(LockSlot::kPending);
}

RecordTable& TmEngine::Rep::Records() {
  if (!recordsBuilt) {
    // Records appended since the last save are the change's: a rollback
    // takes them back.
    records.Build(Keys(), savedKeysSize);
    recordsBuilt = true;
  }
  return records;
}

bool TmEngine::Rep::IsDeadAt(uint32_t start) const {
  if (!recordsBuilt || records.deadCount() == 0) return false;
  const uint32_t number = records.NumberAt(start);
  return number != RecordTable::kNone && records.IsDead(number);
}

bool TmEngine::Rep::LiveRecordFrom(uint32_t start, KeyRecord* record) const {
  while (keys.RecordAt(start, record)) {
    if (!IsDeadAt(record->start)) return true;
    start = record->end;
  }
  return false;
}

void TmEngine::Rep::Reset() {
  file.reset();
  journal.reset();
  pending.Clear();
  unsaved = false;
  changing = false;
  header.entryCount = 0;
  keys.Clear();
  savedKeysSize = 0;
  savedLength = 0;
  keysOnDemand = false;
  spoolKeys = false;
  keysDeferred = false;
  spool.reset();
  entriesFound.clear();
  queryState = SavedState();
  queryLocked = false;
  duplicates.Clear();
  duplicatesBuilt = false;
  words.Clear();
  wordsPath.clear();
  targets.Clear();
  records.Clear();
  recordsBuilt = false;
  ++changes;
  keyCursorValid = false;
}
