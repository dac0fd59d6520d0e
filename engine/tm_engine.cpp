#include "engine/tm_engine.h"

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
  if (!file || offset < 0) return false;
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

Status TmEngine::Rep::LockState(LockKind kind) {
  Status status;
  for (int pause = 0;; ++pause) {
    status = file->Lock(LockSlot::kState, kind);
    if (status.code() != Status::Code::kBusy || pause == kStateLockPauses) {
      return status;
    }
    env->SleepForMicroseconds(kStateLockPauseMicros);
  }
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
  duplicates.Clear();
  duplicatesBuilt = false;
  words.Clear();
  std::vector<uint32_t>().swap(candidates);
  keyCursorValid = false;
}

TmEngine::TmEngine(Env* env)
    : rep_(std::make_unique<Rep>(env ? env : Env::Default())) {}

TmEngine::~TmEngine() { Close(); }

void TmEngine::SetHeaderStrings(const char* sourceLocale,
                                const char* targetLocale,
                                const char* encoding) {
  TmHeader& header = rep_->header;
  if (sourceLocale) header.sourceLocale = sourceLocale;
  if (targetLocale) header.targetLocale = targetLocale;
  if (encoding) header.encodingName = encoding;
  if (rep_->file && (sourceLocale || targetLocale || encoding)) {
    rep_->unsaved = true;
  }
}

void TmEngine::Close() {
  Rep& rep = *rep_;
  // Changes never saved leave the TM as last saved; should that fail, the
  // journal stays for the next Open.
  if (rep.file && rep.changing && !rep.readOnly) rep.RollBackFromJournal();
  rep.Reset();
}

bool TmEngine::ReadEntry(TmEntry& entry, int32_t offset) {
  return rep_->ReadEntryAt(entry, offset);
}

int32_t TmEngine::FirstKey() {
  Rep& rep = *rep_;
  rep.keyCursorValid = false;
  KeyRecord record;
  if (rep.header.entryCount == 0 || !rep.keys.RecordAt(0, &record)) return -1;
  rep.keyCursor = 0;
  rep.keyCursorValid = true;
  return record.entryOffset;
}

int32_t TmEngine::NextKey() {
  Rep& rep = *rep_;
  KeyRecord record, next;
  if (rep.header.entryCount == 0 || !rep.keyCursorValid ||
      !rep.keys.RecordAt(rep.keyCursor, &record) ||
      !rep.keys.RecordAt(record.end, &next)) {
    rep.keyCursorValid = false;
    return -1;
  }
  rep.keyCursor = next.start;
  return next.entryOffset;
}

bool TmEngine::CurrentKey(KeyRecord* record) const {
  return rep_->keyCursorValid && rep_->keys.RecordAt(rep_->keyCursor, record);
}

bool TmEngine::IsOpen() const { return rep_->file != nullptr; }
bool TmEngine::HasUnsavedChanges() const { return rep_->unsaved; }
bool TmEngine::IsReadOnly() const { return rep_->readOnly; }
const std::string& TmEngine::Path() const { return rep_->path; }
const std::string& TmEngine::SourceLocale() const {
  return rep_->header.sourceLocale;
}
const std::string& TmEngine::TargetLocale() const {
  return rep_->header.targetLocale;
}
const std::string& TmEngine::EncodingName() const {
  return rep_->header.encodingName;
}
int32_t TmEngine::EntryCount() const { return rep_->header.entryCount; }
uint32_t TmEngine::IndexOffset() const { return rep_->header.indexOffset; }
uint32_t TmEngine::IndexSize() const { return rep_->keys.size(); }
Env* TmEngine::env() const { return rep_->env; }
const TmFailure& TmEngine::LastFailure() const { return rep_->failure; }
