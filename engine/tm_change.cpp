// Changing a TM safely: the journal that keeps its last saved state while a
// change is under way, saving, and going back when a write fails.

#include <algorithm>

#include "engine/byte_order.h"
#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

using Rep = TmEngine::Rep;

// How much of the KeyIndex a save writes at a time, and how much of it a
// step that walks it does between two reports of its progress.
constexpr size_t kKeyWritePiece = 1 << 20;
// How much of it goes to the disk at a time while someone is told.
constexpr uint64_t kKeySyncEvery = 64 << 20;

}  // namespace

// A journal that a completed save could not delete is in the way of the
// next change's; it is ours and stale, and goes. One damaged since goes
// aside, never deleted.
bool TmEngine::Rep::RemoveStaleJournal() {
  RollbackJournal& journal = *this->journal;
  switch (journal.Inspect()) {
    case RollbackJournal::Finding::kIncomplete: break;
    case RollbackJournal::Finding::kComplete:
      if (journal.FitsTm(*file) != RollbackJournal::Fit::kCommitted) {
        return false;
      }
      break;
    case RollbackJournal::Finding::kDamaged:
      return journal.SetAside(&setAsideJournal).ok();
    default: return false;
  }
  // The save it guarded is made durable first (see RecoverAndLoad).
  return file->Sync().ok() && journal.Delete().ok();
}

bool TmEngine::Rep::BeginChange() {
  if (changing) return true;
  Status status = LockState(LockKind::kExclusive);
  if (!status.ok()) {
    return Fail(status.code() == Status::Code::kBusy ? TmFailure::Cause::kInUse
                                                     : TmFailure::Cause::kJournal,
                path, status);
  }
  FileInfo info;
  status = file->Info(&info);
  if (status.ok() && info.size > kMaxFileOffset) {
    UnlockState();
    return Fail(TmFailure::Cause::kTmFull, path);
  }
  const uint32_t length = static_cast<uint32_t>(info.size);
  if (status.ok()) {
    status = journal->Create(*file, length, savedHeader.indexOffset, permissions, changeProgress);
    if (status.code() == Status::Code::kExists && RemoveStaleJournal()) {
      status = journal->Create(*file, length, savedHeader.indexOffset, permissions, changeProgress);
    }
  }
  UnlockState();
  if (status.code() == Status::Code::kCancelled) return Fail(TmFailure::Cause::kCancelled, path);
  if (!status.ok()) return Fail(TmFailure::Cause::kJournal, journal->path(), status);
  changing = true;
  return true;
}

Status TmEngine::Rep::RollBackFromJournal() {
  Status status = LockState(LockKind::kExclusive);
  if (!status.ok()) return status;
  if (journal->Inspect() == RollbackJournal::Finding::kComplete) {
    status = journal->RollBack(*file);
  } else {
    status = Status::Error(Status::Code::kIoError, "The rollback journal is gone");
  }
  if (status.ok()) status = journal->Delete();
  UnlockState();
  if (status.ok()) changing = false;
  return status;
}

bool TmEngine::Rep::BackToLastSave() {
  pending.Clear();
  if (changing) {
    const Status status = RollBackFromJournal();
    if (!status.ok()) {
      // The file is neither the old TM nor the new one: close it, and let
      // the next Open restore it from the journal that stays.
      const std::string where = path;
      Reset();
      return Fail(TmFailure::Cause::kWrite, where, status);
    }
  }
  if (recordsBuilt) records.RollBack(keys);
  keys.TruncateTo(savedKeysSize);
  header = savedHeader;
  unsaved = false;
  changing = false;
  duplicates.Clear();
  duplicatesBuilt = false;
  words.Clear();
  targets.Clear();
  keyCursorValid = false;
  return true;
}

bool TmEngine::Rep::AbandonChange(TmFailure::Cause cause, const Status& status) {
  const std::string where = path;
  BackToLastSave();
  return Fail(cause, where, status);
}

Status TmEngine::Rep::WriteKeyPiece(uint64_t at, const uint8_t* bytes, size_t length,
                                    uint64_t done, uint64_t whole) {
  Status status = file->Write(at, bytes, length);
  if (!status.ok() || !changeProgress) return status;
  // Made durable as it goes, so that the save's last sync, which whoever
  // is told the progress waits for without a word, is short.
  if ((done + length) / kKeySyncEvery != done / kKeySyncEvery) status = file->Sync();
  if (status.ok() && !changeProgress(done + length, whole)) {
    return Status::Error(Status::Code::kCancelled, "Cancelled");
  }
  return status;
}

// A megabyte at a time, so that whoever waits is told how far it is (and
// may stop it).
Status TmEngine::Rep::WriteKeyIndex(uint32_t at, bool withDead) {
  if (keys.empty()) return Status::Ok();
  if (!withDead) {
    for (uint32_t done = 0; done < keys.size();) {
      const size_t length = std::min<size_t>(kKeyWritePiece, keys.size() - done);
      const Status status = WriteKeyPiece(uint64_t{at} + done, keys.data() + done, length, done,
                                          keys.size());
      if (!status.ok()) return status;
      done += static_cast<uint32_t>(length);
    }
    return Status::Ok();
  }
  // The live records in pieces, so that no second index is ever held.
  const uint64_t whole = keys.size() - records.deadKeyBytes();
  std::vector<uint8_t> piece;
  piece.reserve(kKeyWritePiece);
  uint64_t written = 0;
  KeyRecord record;
  for (uint32_t number = 0; number < records.size(); ++number) {
    if (records.IsDead(number) || !keys.RecordAt(records.StartOf(number), &record)) continue;
    piece.insert(piece.end(), keys.data() + record.start, keys.data() + record.end);
    if (piece.size() >= kKeyWritePiece || number + 1 == records.size()) {
      const Status status = WriteKeyPiece(at + written, piece.data(), piece.size(), written, whole);
      if (!status.ok()) return status;
      written += piece.size();
      piece.clear();
    }
  }
  return piece.empty() ? Status::Ok()
                       : WriteKeyPiece(at + written, piece.data(), piece.size(), written, whole);
}

bool TmEngine::Rep::ChangeGoesOn(uint32_t done, uint32_t whole, uint32_t* told) {
  if (!changeProgress || done - *told < kKeyWritePiece) return true;
  *told = done;
  return changeProgress(done, whole);
}

void TmEngine::SetChangeProgress(LoadProgress progress) {
  rep_->changeProgress = std::move(progress);
}

bool TmEngine::DiscardChanges() {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  if (!rep.file) return rep.Fail(TmFailure::Cause::kClosed);
  return rep.readOnly || rep.BackToLastSave();
}

bool TmEngine::SaveIndex() {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  if (!rep.file) return rep.Fail(TmFailure::Cause::kClosed);
  if (rep.readOnly) return rep.Fail(TmFailure::Cause::kReadOnly, rep.path);
  // The file already holds exactly what would be written.
  if (!rep.unsaved) return true;
  if (!rep.BeginChange()) {
    // A change that wrote nothing yet (a deletion) is kept for a later save
    // when the journal failed, but stopped on purpose it goes.
    if (rep.failure.cause != TmFailure::Cause::kCancelled) return false;
    return rep.AbandonChange(TmFailure::Cause::kCancelled, Status::Ok());
  }

  TmHeader header = rep.header;
  const bool withDead = rep.recordsBuilt && rep.records.deadCount() > 0;
  header.indexSize = rep.keys.size() - (withDead ? rep.records.deadKeyBytes() : 0);
  // The entries and the index first, on the disk, and only then the header
  // that describes them: until it is written the TM is as last saved (and
  // the journal restores what the change overwrote); once it is, the TM is
  // whole in its new state. The index holds the live records only, so it
  // may end before the file does: what lies behind it goes.
  Status status = rep.pending.Flush(*rep.file);
  if (status.ok()) status = rep.WriteKeyIndex(header.indexOffset, withDead);
  FileInfo info;
  if (status.ok()) status = rep.file->Info(&info);
  const uint64_t end = static_cast<uint64_t>(header.indexOffset) + header.indexSize;
  if (status.ok() && info.size > end) status = rep.file->Truncate(end);
  if (status.ok()) status = rep.file->Sync();
  if (status.code() == Status::Code::kCancelled) {
    return rep.AbandonChange(TmFailure::Cause::kCancelled, Status::Ok());
  }
  if (!status.ok()) return rep.AbandonChange(TmFailure::Cause::kWrite, status);

  // Readers loading the TM meanwhile must see the old header with its
  // journal, or the new one without.
  status = rep.LockState(LockKind::kExclusive);
  if (!status.ok()) return rep.Fail(TmFailure::Cause::kInUse, rep.path, status);
  uint8_t bytes[kTmHeaderSize];
  EncodeTmHeader(header, bytes);
  status = rep.file->Write(0, bytes, sizeof bytes);
  if (status.ok()) status = rep.file->Sync();
  if (!status.ok()) {
    rep.UnlockState();
    return rep.AbandonChange(TmFailure::Cause::kWrite, status);
  }
  // The save is complete. A journal that cannot be deleted now is known by
  // the new header as stale, and deleted by the next change or Open.
  rep.journal->Delete();
  rep.UnlockState();

  rep.savedHeader = header;
  rep.savedKeysSize = rep.keys.size();
  if (rep.recordsBuilt) rep.records.Save();
  rep.changing = false;
  rep.unsaved = false;
  rep.StoreWords();
  return true;
}
