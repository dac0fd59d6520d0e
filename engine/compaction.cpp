// TmEngine::Compact: the TM rewritten without the bytes of deleted and
// edited entries. The new file is made whole beside the TM, under a name of
// its own, and renamed into its place in one step, so that a reader or a
// crash sees the TM as it was or as it is now, never a part of it; the TM
// itself is not written to, so no journal is needed.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/byte_order.h"
#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

using Rep = TmEngine::Rep;

constexpr size_t kWritePiece = 1 << 20;

// Writes what is handed to it at the end of a file, in large pieces.
class Appender {
 public:
  Appender(File& file, uint64_t at) : file_(file), at_(at) {}

  Status Put(const std::string& bytes) {
    pending_ += bytes;
    return pending_.size() >= kWritePiece ? Flush() : Status::Ok();
  }
  Status Put(const uint8_t* bytes, size_t length) {
    pending_.append(reinterpret_cast<const char*>(bytes), length);
    return pending_.size() >= kWritePiece ? Flush() : Status::Ok();
  }
  Status Flush() {
    const Status status =
        file_.Write(at_, reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size());
    at_ += pending_.size();
    pending_.clear();
    return status;
  }
  uint64_t end() const { return at_ + pending_.size(); }

 private:
  File& file_;
  uint64_t at_;
  std::string pending_;
};

// Writes the live entries of `rep`'s TM to `out` behind a header, with
// their new KeyIndex (also given in `keys`), and the header last.
// `unreadable` is set when an entry could not be read.
Status WriteCompacted(Rep& rep, File& out, TmHeader* header, std::string* keysOut,
                      bool* unreadable, std::vector<int32_t>* oldOffsets,
                      std::vector<int32_t>* newOffsets) {
  *header = rep.header;
  header->deadBytes = 0;
  ++header->compactions;
  Appender entries(out, kTmHeaderSize);
  std::string keys;
  TmEntry entry;
  KeyRecord record;
  uint32_t told = 0;
  for (uint32_t start = 0; rep.LiveRecordFrom(start, &record); start = record.end) {
    if (!rep.ChangeGoesOn(start, rep.keys.size(), &told)) {
      return Status::Error(Status::Code::kCancelled, "Cancelled");
    }
    // An entry that cannot be read is never dropped: the TM stays as it is.
    if (!rep.ReadEntryAt(entry, record.entryOffset)) {
      *unreadable = true;
      return Status::Error(Status::Code::kIoError,
                           "The entry at " + std::to_string(EntryPosition(record.entryOffset)) +
                               " cannot be read");
    }
    const uint64_t offset = entries.end();
    if (offset + entry.RecordLength() > kMaxFileOffset) {
      return Status::Error(Status::Code::kNoSpace, "The TM would outgrow 4 GB");
    }
    oldOffsets->push_back(record.entryOffset);
    newOffsets->push_back(EntryOffset(static_cast<uint32_t>(offset)));
    std::string bytes;
    uint32_t position = static_cast<uint32_t>(offset);
    entry.WriteEntry(bytes, position);
    Status status = entries.Put(bytes);
    if (!status.ok()) return status;
    uint8_t offsetBytes[4];
    EncodeU32(offsetBytes, static_cast<uint32_t>(offset));
    keys.append(reinterpret_cast<const char*>(offsetBytes), 4);
    keys.append(reinterpret_cast<const char*>(record.words), record.end - record.start - 4);
  }
  Status status = entries.Put(reinterpret_cast<const uint8_t*>(keys.data()), keys.size());
  if (status.ok()) status = entries.Flush();
  header->entryCount = static_cast<int32_t>(oldOffsets->size());
  header->indexSize = static_cast<uint32_t>(keys.size());
  header->indexOffset = static_cast<uint32_t>(entries.end() - keys.size());
  if (status.ok()) status = out.Sync();
  uint8_t bytes[kTmHeaderSize];
  EncodeTmHeader(*header, bytes);
  if (status.ok()) status = out.Write(0, bytes, sizeof bytes);
  if (status.ok()) status = out.Sync();
  keysOut->swap(keys);
  return status;
}

bool ClearStaleJournal(Rep& rep) {
  if (rep.journal->Inspect() == RollbackJournal::Finding::kNone) return true;
  const Status status = rep.LockState(LockKind::kExclusive);
  if (!status.ok()) return rep.Fail(TmFailure::Cause::kInUse, rep.path, status);
  const bool removed = rep.RemoveStaleJournal();
  rep.UnlockState();
  return removed || rep.Fail(TmFailure::Cause::kJournal, rep.journal->path());
}

// Renames the compacted file over the TM. Where the system cannot replace
// a file that is open (Windows), the store first lets go of the old one,
// and on failure opens it again and takes its writer lock back; should
// another writer have taken it in that moment, rep.file stays empty.
Status PutInPlace(Rep& rep, const std::string& temporary, const std::string& canonical) {
  if (rep.env->ReplacesOpenFiles()) return rep.env->RenameFile(temporary, canonical, true);
  rep.file.reset();
  const Status status = rep.env->RenameFile(temporary, canonical, true);
  if (status.ok()) return status;
  std::unique_ptr<File> old;
  if (rep.env->OpenFile(canonical, true, true, &old).ok() &&
      old->Lock(LockSlot::kWriter, LockKind::kExclusive).ok()) {
    rep.file = std::move(old);
  }
  return status;
}

}  // namespace

bool TmEngine::Compact(std::vector<int32_t>* oldOffsets, std::vector<int32_t>* newOffsets) {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  if (!rep.CheckWritable()) return false;
  if (rep.unsaved && !SaveIndex()) return false;
  rep.failure = TmFailure();
  // A journal the last save could not delete would belong to no TM once
  // the new file takes the name, and stop every program opening it.
  if (!ClearStaleJournal(rep)) return false;
  oldOffsets->clear();
  newOffsets->clear();

  // The file itself, whatever link it was opened through, is replaced.
  std::string canonical, temporary;
  Status status = rep.env->CanonicalPath(rep.path, &canonical);
  std::unique_ptr<File> compacted;
  if (status.ok()) {
    status = CreateFileBeside(rep.env, canonical, rep.permissions, &temporary, &compacted);
  }
  if (!status.ok()) return rep.Fail(TmFailure::Cause::kWrite, rep.path, status);
  // The new file is the TM's the moment it has its name: no other writer
  // may take it first.
  status = compacted->Lock(LockSlot::kWriter, LockKind::kExclusive);
  TmHeader header;
  std::string keys;
  bool unreadable = false;
  if (status.ok()) {
    status = WriteCompacted(rep, *compacted, &header, &keys, &unreadable, oldOffsets,
                            newOffsets);
  }
  KeyIndex fresh;
  if (status.ok() && !fresh.Reset(static_cast<uint32_t>(keys.size()))) {
    status = Status::Error(Status::Code::kIoError, "Out of memory");
  }
  if (status.ok()) {
    std::copy(keys.begin(), keys.end(), fresh.data());
    status = PutInPlace(rep, temporary, canonical);
  }
  if (!status.ok() && !rep.file) {
    // The old file could not be taken back after all: the TM is saved, and
    // the store lets it go.
    compacted.reset();
    rep.env->DeleteFile(temporary);
    const std::string where = rep.path;
    rep.Reset();
    return rep.Fail(TmFailure::Cause::kInUse, where, status);
  }
  if (!status.ok()) {
    compacted.reset();
    rep.env->DeleteFile(temporary);
    oldOffsets->clear();
    newOffsets->clear();
    const TmFailure::Cause cause = unreadable ? TmFailure::Cause::kUnreadable
                                   : status.code() == Status::Code::kCancelled
                                       ? TmFailure::Cause::kCancelled
                                       : TmFailure::Cause::kWrite;
    return rep.Fail(cause, rep.path, status);
  }
  rep.env->SyncFolderOf(canonical);

  // The store now works on the new file; everything built from the old
  // KeyIndex is built again when first needed.
  rep.file = std::move(compacted);
  rep.keys.Swap(fresh);
  rep.header = rep.savedHeader = header;
  rep.savedKeysSize = rep.keys.size();
  rep.duplicates.Clear();
  rep.duplicatesBuilt = false;
  rep.words.Clear();
  rep.targets.Clear();
  rep.records.Clear();
  rep.recordsBuilt = false;
  rep.keyCursorValid = false;
  ++rep.changes;
  return true;
}
