// TmEngine::Open and DeleteTm: finding the TM, taking its locks, bringing
// it back to its last save after a crash, and loading its header and
// KeyIndex.

#include <functional>

#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

using Rep = TmEngine::Rep;

OpenResult FromStatus(const Status& status) {
  switch (status.code()) {
    case Status::Code::kNotFound: return OpenResult::kNotFound;
    case Status::Code::kNoPermission: return OpenResult::kNoPermission;
    case Status::Code::kNotAFile:
    case Status::Code::kSymbolicLink:
    case Status::Code::kExists: return OpenResult::kNotAFile;
    case Status::Code::kBusy: return OpenResult::kInUse;
    case Status::Code::kLocksUnsupported: return OpenResult::kCannotLock;
    default: return OpenResult::kIoError;
  }
}

// Records why Open failed, closes what it opened, and returns the result.
OpenResult Refuse(Rep& rep, OpenResult result, const std::string& path,
                  const Status& status = Status::Ok()) {
  rep.Fail(TmFailure::Cause::kOpen, path, status);
  rep.failure.openResult = result;
  rep.Reset();
  return result;
}

// The bytes a TM is loaded from: the file itself, or the file as last
// saved when a change is under way.
struct SavedState {
  std::function<Status(uint64_t, size_t, uint8_t*, size_t*)> read;
  uint64_t length;
};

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
  if (!rep.keys.Reset(header.indexSize)) {
    return Refuse(rep, OpenResult::kIoError, rep.path,
                  Status::Error(Status::Code::kIoError, "Out of memory"));
  }
  status = header.indexSize == 0
               ? Status::Ok()
               : state.read(header.indexOffset, header.indexSize,
                            rep.keys.data(), &read);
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

// A writer holds both locks: brings the TM back to its last save if a
// change never completed, then loads it.
OpenResult RecoverAndLoad(Rep& rep) {
  RollbackJournal& journal = *rep.journal;
  switch (journal.Inspect()) {
    case RollbackJournal::Finding::kNone: break;
    case RollbackJournal::Finding::kIncomplete: {
      // Crashed while the journal was being written, before any write to
      // the TM: the TM is as last saved.
      const Status status = journal.Delete();
      if (!status.ok()) {
        return Refuse(rep, OpenResult::kRecoveryFailed, journal.path(), status);
      }
      break;
    }
    case RollbackJournal::Finding::kNotOurs:
      return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
    case RollbackJournal::Finding::kUnreadable:
      return Refuse(rep, OpenResult::kJournalUnreadable, journal.path(),
                    journal.why());
    case RollbackJournal::Finding::kComplete: {
      const RollbackJournal::Fit fit = journal.FitsTm(*rep.file);
      if (fit == RollbackJournal::Fit::kForeign) {
        return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
      }
      Status status = fit == RollbackJournal::Fit::kRollBack
                          ? journal.RollBack(*rep.file)
                          : Status::Ok();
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
// a crash, is read as last saved, from its journal.
OpenResult LoadSavedState(Rep& rep) {
  RollbackJournal& journal = *rep.journal;
  switch (journal.Inspect()) {
    case RollbackJournal::Finding::kNone:
    case RollbackJournal::Finding::kIncomplete:
      return Load(rep, FileAsItIs(rep));
    case RollbackJournal::Finding::kNotOurs:
      return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
    case RollbackJournal::Finding::kUnreadable:
      return Refuse(rep, OpenResult::kJournalUnreadable, journal.path(),
                    journal.why());
    case RollbackJournal::Finding::kComplete:
      break;
  }
  switch (journal.FitsTm(*rep.file)) {
    case RollbackJournal::Fit::kRollBack:
      return Load(rep, FileAsLastSaved(rep, journal.savedLength()));
    case RollbackJournal::Fit::kCommitted:
      return Load(rep, FileAsItIs(rep));
    case RollbackJournal::Fit::kForeign:
      break;
  }
  return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
}

OpenResult OpenForWriting(Rep& rep) {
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
  status = rep.LockState(LockKind::kExclusive);
  if (!status.ok()) return Refuse(rep, FromStatus(status), rep.path, status);
  const OpenResult result = RecoverAndLoad(rep);
  if (rep.journal) rep.journal->Release();
  if (rep.file) rep.file->Unlock(LockSlot::kState);
  return result;
}

OpenResult OpenForReading(Rep& rep) {
  const Status status = rep.LockState(LockKind::kShared);
  // Where the file system takes no locks, a reader reads what is there.
  if (!status.ok() && status.code() != Status::Code::kLocksUnsupported) {
    return Refuse(rep, FromStatus(status), rep.path, status);
  }
  const OpenResult result = LoadSavedState(rep);
  if (rep.journal) rep.journal->Release();
  if (rep.file && status.ok()) rep.file->Unlock(LockSlot::kState);
  return result;
}

}  // namespace

OpenResult TmEngine::Open(const char* path, bool readOnly,
                          const char* sourceLocale, const char* targetLocale,
                          const char* encoding) {
  Close();
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  rep.readOnly = readOnly;

  FileInfo info;
  Status status = rep.env->Stat(path, true, &info);
  if (status.code() == Status::Code::kNotFound && !readOnly) {
    return CreateTm(path, sourceLocale, targetLocale, encoding);
  }
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  status = rep.env->OpenFile(path, !readOnly, true, &rep.file);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  rep.path = path;
  std::string canonical;
  status = rep.env->CanonicalPath(path, &canonical);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  rep.journal = std::make_unique<RollbackJournal>(rep.env, JournalPathFor(canonical));

  const OpenResult result = readOnly ? OpenForReading(rep) : OpenForWriting(rep);
  if (result != OpenResult::kOpened) return result;
  if ((sourceLocale && rep.header.sourceLocale != sourceLocale) ||
      (targetLocale && rep.header.targetLocale != targetLocale)) {
    return Refuse(rep, OpenResult::kOtherLocales, path);
  }
  return OpenResult::kOpened;
}

OpenResult TmEngine::CreateTm(const char* path, const char* sourceLocale,
                              const char* targetLocale, const char* encoding) {
  Rep& rep = *rep_;
  std::string canonical;
  Status status = rep.env->CanonicalPath(path, &canonical);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  rep.journal = std::make_unique<RollbackJournal>(rep.env, JournalPathFor(canonical));
  RollbackJournal& journal = *rep.journal;
  switch (journal.Inspect()) {
    case RollbackJournal::Finding::kNone: break;
    case RollbackJournal::Finding::kIncomplete:
    case RollbackJournal::Finding::kComplete:
      // A journal of ours beside a file no longer there can never apply.
      status = journal.Delete();
      if (!status.ok()) {
        return Refuse(rep, OpenResult::kRecoveryFailed, journal.path(), status);
      }
      break;
    case RollbackJournal::Finding::kNotOurs:
      return Refuse(rep, OpenResult::kJournalNotOurs, journal.path());
    case RollbackJournal::Finding::kUnreadable:
      return Refuse(rep, OpenResult::kJournalUnreadable, journal.path(),
                    journal.why());
  }

  status = rep.env->CreateNewFile(path, 0, &rep.file);
  if (!status.ok()) return Refuse(rep, FromStatus(status), path, status);
  rep.path = path;
  // Whatever stops the new TM from being made leaves no file behind.
  auto undo = [&rep, path](OpenResult result, const std::string& where,
                           const Status& why) {
    rep.file.reset();
    rep.env->DeleteFile(path);
    return Refuse(rep, result, where, why);
  };
  status = rep.file->Lock(LockSlot::kWriter, LockKind::kExclusive);
  FileInfo info;
  if (status.ok()) status = rep.file->Info(&info);
  if (!status.ok()) return undo(FromStatus(status), path, status);
  rep.permissions = info.permissions;

  rep.header.entryCount = 0;
  rep.header.indexOffset = kTmHeaderSize;
  rep.header.indexSize = 0;
  rep.savedHeader = rep.header;
  SetHeaderStrings(sourceLocale, targetLocale, encoding);
  rep.unsaved = true;
  if (!SaveIndex()) {
    const TmFailure failure = rep.failure;
    return undo(failure.cause == TmFailure::Cause::kJournal
                    ? OpenResult::kJournalFailed
                    : OpenResult::kIoError,
                failure.path, failure.status);
  }
  return OpenResult::kOpened;
}

bool TmEngine::DeleteTm(const char* path) {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  auto refuse = [&rep](OpenResult result, const std::string& where,
                       const Status& why) {
    rep.Fail(TmFailure::Cause::kOpen, where, why);
    rep.failure.openResult = result;
    return false;
  };
  // Read access is enough to hold the writer lock shared, which keeps
  // every writer away until the file is gone; deleting needs no write
  // permission on the file itself.
  std::unique_ptr<File> tm;
  Status status = rep.env->OpenFile(path, false, true, &tm);
  if (status.code() == Status::Code::kNotFound) return true;
  if (!status.ok()) return refuse(FromStatus(status), path, status);
  status = tm->Lock(LockSlot::kWriter, LockKind::kShared);
  if (status.code() == Status::Code::kBusy) {
    return refuse(OpenResult::kInUse, path, status);
  }
  std::string canonical;
  status = rep.env->CanonicalPath(path, &canonical);
  if (!status.ok()) return refuse(FromStatus(status), path, status);
  RollbackJournal journal(rep.env, JournalPathFor(canonical));
  const RollbackJournal::Finding finding = journal.Inspect();
  if (finding == RollbackJournal::Finding::kNotOurs) {
    return refuse(OpenResult::kJournalNotOurs, journal.path(), Status::Ok());
  }
  if (finding == RollbackJournal::Finding::kUnreadable) {
    return refuse(OpenResult::kJournalUnreadable, journal.path(), journal.why());
  }
  status = rep.env->DeleteFile(path);
  if (!status.ok()) {
    rep.Fail(TmFailure::Cause::kDelete, path, status);
    return false;
  }
  if (finding != RollbackJournal::Finding::kNone) journal.Delete();
  rep.env->SyncFolderOf(path);
  return true;
}
