// TmEngine::Open, Create and RollBackWithJournal: finding the TM, taking its
// locks, bringing it back to its last save after a crash, loading its
// header and KeyIndex, and making a new TM in one step.

#include <algorithm>
#include <functional>

#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

using Rep = TmEngine::Rep;
using Finding = RollbackJournal::Finding;

OpenResult FromStatus(const Status& status) {
  switch (status.code()) {
    case Status::Code::kNotFound: return OpenResult::kNotFound;
    case Status::Code::kNoPermission: return OpenResult::kNoPermission;
    case Status::Code::kNotAFile:
    case Status::Code::kSymbolicLink: return OpenResult::kNotAFile;
    case Status::Code::kExists: return OpenResult::kExists;
    case Status::Code::kBusy: return OpenResult::kInUse;
    case Status::Code::kLocksUnsupported: return OpenResult::kCannotLock;
    default: return OpenResult::kIoError;
  }
}

// The state lock's wait ran out: readers or a save kept the TM busy, which
// is not another writer.
OpenResult FromStateLock(const Status& status) {
  return status.code() == Status::Code::kBusy ? OpenResult::kBusy : FromStatus(status);
}

// Records why Open failed, closes what it opened, and returns the result.
OpenResult Refuse(Rep& rep, OpenResult result, const std::string& path,
                  const Status& status = Status::Ok()) {
  rep.Fail(TmFailure::Cause::kOpen, path, status);
  rep.failure.openResult = result;
  rep.Reset();
  return result;
}

using SavedState = Rep::SavedState;

// Reads the KeyIndex into rep.keys, a slice at a time so that whoever
// waits is told how far it is (and may stop it: kCancelled).
Status ReadKeyIndex(Rep& rep, const SavedState& state, const TmHeader& header, size_t* read) {
  constexpr size_t kSlice = size_t{1} << 20;
  while (*read < header.indexSize) {
    const size_t length = std::min<size_t>(kSlice, header.indexSize - *read);
    size_t got = 0;
    const Status status =
        state.read(header.indexOffset + uint64_t{*read}, length, rep.keys.data() + *read, &got);
    *read += got;
    if (!status.ok() || got < length) return status;
    if (rep.loadProgress && !rep.loadProgress(*read, header.indexSize)) {
      return Status::Error(Status::Code::kCancelled, "Cancelled");
    }
  }
  return Status::Ok();
}

OpenResult Load(Rep& rep, const SavedState& state) {
  uint8_t bytes[kTmHeaderSize] = {};
  size_t read = 0;
  Status status = state.read(0, sizeof bytes, bytes, &read);
  if (!status.ok()) return Refuse(rep, OpenResult::kIoError, rep.path, status);
  TmHeader header;
  if (read < sizeof kTmMagic || !DecodeTmHeader(bytes, &header)) {
    return Refuse(rep, OpenResult::kNotATm, rep.path);
  }
  // A header cut short, a negative count, or an index that would begin
  // inside the header or reach past the end of the file belongs to a
  // damaged file. Refusing it up front also avoids allocating whatever size
  // a damaged header claims.
  if (read < sizeof bytes || header.entryCount < 0 ||
      header.indexOffset < kTmHeaderSize ||
      static_cast<uint64_t>(header.indexOffset) + header.indexSize > state.length) {
    return Refuse(rep, OpenResult::kDamaged, rep.path);
  }
  if (rep.headerOnly) {
    rep.header = header;
    return OpenResult::kOpened;
  }
  if (rep.keysOnDemand) {
    // Read as queries need them (keys_on_demand.cpp), from the TM as it is
    // then, which must still be this one.
    rep.header = header;
    rep.savedHeader = header;
    rep.savedKeysSize = header.indexSize;
    rep.savedLength = state.length;
    rep.keysDeferred = true;
    return OpenResult::kOpened;
  }
  OpenResult spooled;
  if (rep.spoolKeys && rep.SpoolKeys(state, header, &spooled, &status)) {
    if (spooled != OpenResult::kOpened) return Refuse(rep, spooled, rep.path, status);
    return OpenResult::kOpened;
  }
  if (!rep.keys.Reset(header.indexSize)) {
    return Refuse(rep, OpenResult::kIoError, rep.path,
                  Status::Error(Status::Code::kIoError, "Out of memory"));
  }
  read = 0;
  status = ReadKeyIndex(rep, state, header, &read);
  if (status.code() == Status::Code::kCancelled) {
    return Refuse(rep, OpenResult::kCancelled, rep.path);
  }
  if (!status.ok()) return Refuse(rep, OpenResult::kIoError, rep.path, status);
  // A record appended behind a cut one would be read as its continuation,
  // and the entry added would be lost to every walk and query. A count that
  // disagrees with the index, or an entry offset where no entry can be,
  // means the index cannot be trusted: exported, such a TM would lose
  // entries without a word.
  uint32_t records = 0;
  if ((header.indexSize > 0 && read != header.indexSize) ||
      !rep.keys.DropCutRecordAndCount(kTmHeaderSize, header.indexOffset,
                                      &records) ||
      records != static_cast<uint32_t>(header.entryCount)) {
    return Refuse(rep, OpenResult::kDamaged, rep.path);
  }
  rep.header = header;
  rep.savedHeader = header;
  rep.savedKeysSize = rep.keys.size();
  rep.savedLength = state.length;
  rep.keysDeferred = false;
  return OpenResult::kOpened;
}

SavedState FileAsItIs(Rep& rep) {
  FileInfo info;
  rep.file->Info(&info);
  return SavedState{
      [&rep](uint64_t offset, size_t length, uint8_t* out, size_t* read) {
        return rep.file->Read(offset, length, out, read);
      },
      info.size};
}

SavedState FileAsLastSaved(Rep& rep, uint64_t length) {
  return SavedState{
      [&rep](uint64_t offset, size_t length, uint8_t* out, size_t* read) {
        return rep.journal->ReadSaved(*rep.file, offset, length, out, read);
      },
      length};
}

// A journal that was complete and then damaged is never deleted nor
// trusted: it goes aside under a name that says so. The TM opens if it is
// whole without it (the journal's change had not begun, or had been
// saved); otherwise the user is told where the journal is and how to roll
// the TM back with it knowingly.
OpenResult SetDamagedJournalAside(Rep& rep) {
  std::string aside;
  const Status status = rep.journal->SetAside(&aside);
  if (!status.ok()) {
    return Refuse(rep, OpenResult::kRecoveryFailed, rep.journal->path(), status);
  }
  rep.setAsideJournal = aside;
  const OpenResult loaded = Load(rep, FileAsItIs(rep));
  if (loaded == OpenResult::kOpened) return loaded;
  return Refuse(rep, OpenResult::kJournalDamaged, aside);
}

// A writer holds both locks: brings the TM back to its last save if a
// change never completed, then loads it.
OpenResult RecoverAndLoad(Rep& rep) {
  RollbackJournal& journal = *rep.journal;
  switch (journal.Inspect()) {
    case Finding::kNone: break;
    case Finding::kIncomplete: {
      // Crashed while the journal was being written, before any write to
      // the TM: the TM is as last saved.
      const Status status = journal.Delete();
      if (!status.ok()) {
        return Refuse(rep, OpenResult::kRecoveryFailed, journal.path(), status);
      }
      break;
    }
    case Finding::kDamaged: return SetDamagedJournalAside(rep);
    case Finding::kNotOurs:
      return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
    case Finding::kUnreadable:
      return Refuse(rep, OpenResult::kJournalUnreadable, journal.path(),
                    journal.why());
    case Finding::kComplete: {
      const RollbackJournal::Fit fit = journal.FitsTm(*rep.file);
      if (fit == RollbackJournal::Fit::kForeign) {
        return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
      }
      // A writer that died after writing its new header may not have
      // synced it: it must be on the disk before the journal that could
      // still restore the old one goes, or a power cut would leave neither.
      Status status = fit == RollbackJournal::Fit::kRollBack
                          ? journal.RollBack(*rep.file)
                          : rep.file->Sync();
      if (!status.ok()) {
        return Refuse(rep, OpenResult::kRecoveryFailed, rep.path, status);
      }
      status = journal.Delete();
      if (!status.ok()) {
        return Refuse(rep, OpenResult::kRecoveryFailed, journal.path(), status);
      }
      break;
    }
  }
  return Load(rep, FileAsItIs(rep));
}

// A reader changes nothing: a TM in the middle of a change, or left so by
// a crash, is read as last saved, from its journal. Under the state lock.
OpenResult FindSavedState(Rep& rep, SavedState* state) {
  RollbackJournal& journal = *rep.journal;
  switch (journal.Inspect()) {
    case Finding::kNone:
    case Finding::kIncomplete:
      *state = FileAsItIs(rep);
      return OpenResult::kOpened;
    case Finding::kDamaged:
      // Left where it is for a writer to set aside; the TM is read if it is
      // whole without it.
      *state = FileAsItIs(rep);
      return OpenResult::kJournalDamaged;
    case Finding::kNotOurs:
      return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
    case Finding::kUnreadable:
      return Refuse(rep, OpenResult::kJournalUnreadable, journal.path(),
                    journal.why());
    case Finding::kComplete:
      break;
  }
  switch (journal.FitsTm(*rep.file)) {
    case RollbackJournal::Fit::kRollBack:
      *state = FileAsLastSaved(rep, journal.savedLength());
      return OpenResult::kOpened;
    case RollbackJournal::Fit::kCommitted:
      *state = FileAsItIs(rep);
      return OpenResult::kOpened;
    case RollbackJournal::Fit::kForeign:
      break;
  }
  return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
}

OpenResult LoadSavedState(Rep& rep) {
  SavedState state;
  const OpenResult found = FindSavedState(rep, &state);
  if (found == OpenResult::kOpened) return Load(rep, state);
  if (found != OpenResult::kJournalDamaged) return found;
  const std::string path = rep.journal->path();
  const OpenResult loaded = Load(rep, state);
  return loaded == OpenResult::kOpened ? loaded
                                       : Refuse(rep, OpenResult::kJournalDamaged, path);
}

// Takes the writer lock of a TM whose file is open, and checks that a
// crash while writing it could be repaired.
OpenResult TakeWriterLock(Rep& rep) {
  Status status = rep.file->Lock(LockSlot::kWriter, LockKind::kExclusive);
  if (!status.ok()) return Refuse(rep, FromStatus(status), rep.path, status);
  FileInfo info;
  status = rep.file->Info(&info);
  if (!status.ok()) return Refuse(rep, OpenResult::kIoError, rep.path, status);
  // A journal is found by the name of the TM's one real file: a crash while
  // writing through one name of a hard-linked file would leave a TM that
  // opens half-written through another.
  if (info.links > 1) return Refuse(rep, OpenResult::kHardLinked, rep.path);
  rep.permissions = info.permissions;
  return OpenResult::kOpened;
}

OpenResult OpenForWriting(Rep& rep) {
  OpenResult result = TakeWriterLock(rep);
  if (result != OpenResult::kOpened) return result;
  const Status status = rep.LockState(LockKind::kExclusive);
  if (!status.ok()) return Refuse(rep, FromStateLock(status), rep.path, status);
  result = RecoverAndLoad(rep);
  if (rep.journal) rep.journal->Release();
  if (rep.file) rep.UnlockState();
  return result;
}

OpenResult OpenForReading(Rep& rep) {
  const Status status = rep.LockState(LockKind::kShared);
  // Where the file system takes no locks, a reader reads what is there.
  if (!status.ok() && status.code() != Status::Code::kLocksUnsupported) {
    return Refuse(rep, FromStateLock(status), rep.path, status);
  }
  const OpenResult result = LoadSavedState(rep);
  if (rep.journal) rep.journal->Release();
  if (rep.file && status.ok()) rep.file->Unlock(LockSlot::kState);
  return result;
}

// Opens the TM file at `path` and makes the journal that goes with it.
OpenResult OpenTmFile(Rep& rep, const char* path, bool writable) {
  Status status = rep.env->OpenFile(path, writable, true, &rep.file);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  rep.path = path;
  std::string canonical;
  status = rep.env->CanonicalPath(path, &canonical);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  rep.journal = std::make_unique<RollbackJournal>(rep.env, JournalPathFor(canonical));
  return OpenResult::kOpened;
}

// Everything that could stop the replacement of the file at `path`, looked
// at before anything is changed: the file held by `held` with the writer
// lock taken shared (no writer can come while it is held), the locks the
// file system takes, and a journal beside it.
OpenResult CheckReplaceable(Rep& rep, const char* path, std::unique_ptr<File>* held,
                            std::unique_ptr<RollbackJournal>* journal, Finding* finding) {
  // The writer lock held alone keeps every writer away, another program
  // replacing the TM at this moment included, until the file is replaced.
  // Replacing needs no write permission on the file itself: a file that
  // may only be read is held with the lock shared, which keeps writers
  // away all the same.
  Status status = rep.env->OpenFile(path, true, true, held);
  const bool writable = status.ok();
  if (!writable) status = rep.env->OpenFile(path, false, true, held);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  status = (*held)->Lock(LockSlot::kWriter,
                         writable ? LockKind::kExclusive : LockKind::kShared);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  std::string canonical;
  status = rep.env->CanonicalPath(path, &canonical);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  *journal = std::make_unique<RollbackJournal>(rep.env, JournalPathFor(canonical));
  *finding = (*journal)->Inspect();
  (*journal)->Release();
  if (*finding == Finding::kNotOurs) {
    return Refuse(rep, OpenResult::kJournalNotOurs, (*journal)->path());
  }
  if (*finding == Finding::kUnreadable) {
    return Refuse(rep, OpenResult::kJournalUnreadable, (*journal)->path(),
                  (*journal)->why());
  }
  return OpenResult::kOpened;
}

// Writes the new TM's header to the file at rep.file and makes it durable.
Status WriteNewTm(Rep& rep) {
  uint8_t bytes[kTmHeaderSize];
  EncodeTmHeader(rep.header, bytes);
  Status status = rep.file->Write(0, bytes, sizeof bytes);
  if (status.ok()) status = rep.file->Sync();
  return status;
}

}  // namespace

void TmEngine::SetLoadProgress(LoadProgress progress) {
  rep_->loadProgress = std::move(progress);
}

bool TmEngine::Rep::FindSavedStateNow(SavedState* state) {
  const OpenResult found = FindSavedState(*this, state);
  return found == OpenResult::kOpened || found == OpenResult::kJournalDamaged;
}

bool TmEngine::Rep::LoadKeysFrom(const SavedState& state) {
  keysOnDemand = false;
  return Load(*this, state) == OpenResult::kOpened;
}

OpenResult TmEngine::Open(const char* path, bool readOnly,
                          const char* sourceLocale, const char* targetLocale,
                          const char* encoding) {
  Close();
  return OpenClosed(path, readOnly, sourceLocale, targetLocale, encoding);
}

OpenResult TmEngine::OpenToQuery(const char* path) {
  Close();
  rep_->keysOnDemand = true;
  return OpenClosed(path, true, nullptr, nullptr, nullptr);
}

OpenResult TmEngine::OpenToWalk(const char* path) {
  Close();
  rep_->spoolKeys = true;
  return OpenClosed(path, true, nullptr, nullptr, nullptr);
}

OpenResult TmEngine::OpenClosed(const char* path, bool readOnly,
                                const char* sourceLocale, const char* targetLocale,
                                const char* encoding) {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  rep.setAsideJournal.clear();
  rep.readOnly = readOnly;

  FileInfo info;
  Status status = rep.env->Stat(path, true, &info);
  if (status.code() == Status::Code::kNotFound && !readOnly) {
    return Create(path, sourceLocale, targetLocale, encoding, false);
  }
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  OpenResult result = OpenTmFile(rep, path, !readOnly);
  if (result != OpenResult::kOpened) return result;

  result = readOnly ? OpenForReading(rep) : OpenForWriting(rep);
  if (result != OpenResult::kOpened) return result;
  if ((sourceLocale && rep.header.sourceLocale != sourceLocale) ||
      (targetLocale && rep.header.targetLocale != targetLocale)) {
    return Refuse(rep, OpenResult::kOtherLocales, path);
  }
  return OpenResult::kOpened;
}

OpenResult TmEngine::ReadHeader(const char* path, TmHeader* header) {
  Close();
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  rep.setAsideJournal.clear();
  rep.readOnly = true;
  rep.headerOnly = true;
  OpenResult result = OpenTmFile(rep, path, false);
  if (result == OpenResult::kOpened) result = OpenForReading(rep);
  rep.headerOnly = false;
  if (result == OpenResult::kOpened) *header = rep.header;
  rep.Reset();
  return result;
}

OpenResult TmEngine::Create(const char* path, const char* sourceLocale,
                            const char* targetLocale, const char* encoding,
                            bool replace) {
  Close();
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  rep.setAsideJournal.clear();
  rep.readOnly = false;

  // Everything is checked before anything changes: a TM that is to be
  // replaced stays as it is should the new one not be made.
  std::unique_ptr<File> old;
  std::unique_ptr<RollbackJournal> oldJournal;
  Finding oldFinding = Finding::kNone;
  if (replace && FileExists(rep.env, path)) {
    const OpenResult checked = CheckReplaceable(rep, path, &old, &oldJournal, &oldFinding);
    if (checked != OpenResult::kOpened) return checked;
  }

  // The new TM is made whole under a name of its own, then takes its name
  // in one step: whatever stops it, or a crash at any moment, leaves
  // either no TM or the old one at the path, never a part of a TM.
  std::string temporary;
  Status status = CreateFileBeside(rep.env, path, 0, &temporary, &rep.file);
  if (status.code() == Status::Code::kNameTooLong) {
    // The journal's name, no shorter, could not be made either.
    std::string canonical;
    rep.env->CanonicalPath(path, &canonical);
    return Refuse(rep, OpenResult::kJournalFailed, JournalPathFor(canonical), status);
  }
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  auto undo = [&rep, &temporary](OpenResult result, const std::string& where,
                                  const Status& why) {
    rep.file.reset();
    rep.env->DeleteFile(temporary);
    return Refuse(rep, result, where, why);
  };
  status = rep.file->Lock(LockSlot::kWriter, LockKind::kExclusive);
  FileInfo info;
  if (status.ok()) status = rep.file->Info(&info);
  if (!status.ok()) return undo(FromStatus(status), path, status);
  rep.permissions = info.permissions;
  rep.header = TmHeader();
  SetHeaderStrings(sourceLocale, targetLocale, encoding);
  status = WriteNewTm(rep);
  if (!status.ok()) return undo(OpenResult::kIoError, path, status);

  // A journal of ours beside a TM that is replaced (or gone) can never
  // apply again; a damaged one is kept aside all the same.
  if (!oldJournal) {
    std::string canonical;
    status = rep.env->CanonicalPath(path, &canonical);
    if (!status.ok()) return undo(FromStatus(status), path, status);
    oldJournal = std::make_unique<RollbackJournal>(rep.env, JournalPathFor(canonical));
    oldFinding = oldJournal->Inspect();
    oldJournal->Release();
    if (oldFinding == Finding::kNotOurs) {
      return undo(OpenResult::kJournalNotOurs, oldJournal->path(), Status::Ok());
    }
    if (oldFinding == Finding::kUnreadable) {
      return undo(OpenResult::kJournalUnreadable, oldJournal->path(), oldJournal->why());
    }
  }
  if (oldFinding == Finding::kDamaged) {
    status = oldJournal->SetAside(&rep.setAsideJournal);
  } else if (oldFinding != Finding::kNone) {
    status = oldJournal->Delete();
  }
  if (!status.ok()) return undo(OpenResult::kRecoveryFailed, oldJournal->path(), status);
  // A TM whose journal cannot be made beside it (a folder that takes no
  // new files, a name too long) could take no entry: said now, not at the
  // first add.
  std::unique_ptr<File> probe;
  status = rep.env->CreateNewFile(oldJournal->path(), rep.permissions, &probe);
  if (!status.ok()) return undo(OpenResult::kJournalFailed, oldJournal->path(), status);
  probe.reset();
  status = rep.env->DeleteFile(oldJournal->path());
  if (!status.ok()) {
    rep.env->DeleteFile(oldJournal->path());
    return undo(OpenResult::kJournalFailed, oldJournal->path(), status);
  }

  // Only the file checked above is replaced: where there was none, another
  // program's file made meanwhile stays as it made it.
  const bool replacing = old != nullptr;
  status = rep.env->RenameFile(temporary, path, replacing);
  if (!status.ok() && replacing) {
    // Windows replaces no file that is open, ours included.
    old.reset();
    status = rep.env->RenameFile(temporary, path, true);
  }
  if (!status.ok()) return undo(FromStatus(status), path, status);
  rep.env->SyncFolderOf(path);
  old.reset();

  rep.path = path;
  rep.journal = std::move(oldJournal);
  rep.savedHeader = rep.header;
  rep.savedKeysSize = 0;
  rep.unsaved = false;
  return OpenResult::kOpened;
}

OpenResult TmEngine::RollBackWithJournal(const char* path, const char* journalPath) {
  Close();
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  rep.setAsideJournal.clear();
  rep.readOnly = false;
  OpenResult result = OpenTmFile(rep, path, true);
  if (result == OpenResult::kOpened) result = TakeWriterLock(rep);
  if (result != OpenResult::kOpened) return result;
  Status status = rep.LockState(LockKind::kExclusive);
  if (!status.ok()) return Refuse(rep, FromStateLock(status), path, status);

  // The journal named, trusted as far as its head and saved header can be
  // read and it fits this TM, since the user asked for it knowingly.
  RollbackJournal journal(rep.env, journalPath);
  const Finding finding = journal.Inspect();
  const bool usable = finding == Finding::kComplete ||
                      (finding == Finding::kDamaged && journal.ReadableDespiteDamage());
  if (!usable) {
    rep.UnlockState();
    return Refuse(rep,
                  finding == Finding::kUnreadable ? OpenResult::kJournalUnreadable
                                                  : OpenResult::kJournalNotOurs,
                  journalPath, journal.why());
  }
  if (journal.FitsTm(*rep.file) != RollbackJournal::Fit::kRollBack) {
    rep.UnlockState();
    return Refuse(rep, OpenResult::kJournalNotOurs, journalPath);
  }
  status = journal.RollBack(*rep.file);
  journal.Release();
  rep.UnlockState();
  if (!status.ok()) return Refuse(rep, OpenResult::kRecoveryFailed, path, status);
  return Load(rep, FileAsItIs(rep));
}
