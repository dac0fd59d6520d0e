/*
 * Most public TmEngine calls here forward to the Rep, which holds the open file, header and
 * KeyIndex. The key walk keeps its place as a byte position (keyCursor) in the KeyIndex, and
 * keyCursorValid says whether that position may be used, so FirstKey must come before NextKey and
 * CurrentKey.
 */
#include "engine/tm_engine.h"

#include "engine/tm_engine_rep.h"

TmEngine::TmEngine(Env* env)
    : rep_(std::make_unique<Rep>(env ? env : Env::Default())) {}

// Destruction goes through Close, so a change never saved is rolled back as Close rolls it back.
TmEngine::~TmEngine() { Close(); }

void TmEngine::SetHeaderStrings(const char* sourceLocale,
                                const char* targetLocale,
                                const char* encoding) {
  TmHeader& header = rep_->header;
  if (sourceLocale) header.sourceLocale = sourceLocale;
  if (targetLocale) header.targetLocale = targetLocale;
  if (encoding) header.encodingName = encoding;
  // With no file open the strings only shape the next TM made; with one open, they stay unsaved
  // until SaveIndex writes the header.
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
  // LiveRecordFrom passes over dead records, so the first key returned may lie past position 0.
  if (rep.header.entryCount == 0 || !rep.Keys().size() || !rep.LiveRecordFrom(0, &record)) {
    return -1;
  }
  rep.keyCursor = record.start;
  rep.keyCursorValid = true;
  return record.entryOffset;
}

int32_t TmEngine::NextKey() {
  Rep& rep = *rep_;
  KeyRecord record, next;
  // The next record is looked for from the end of the current one; a stale cursor or no live
  // record after it ends the walk, and clearing keyCursorValid makes every later NextKey return -1
  // too.
  if (rep.header.entryCount == 0 || !rep.keyCursorValid ||
      !rep.keys.RecordAt(rep.keyCursor, &record) ||
      !rep.LiveRecordFrom(record.end, &next)) {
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
uint32_t TmEngine::IndexSize() const {
  // While keysDeferred is set, the size as last saved is reported instead of keys.size().
  return rep_->keysDeferred ? rep_->savedKeysSize : rep_->keys.size();
}
Env* TmEngine::env() const { return rep_->env; }
const TmFailure& TmEngine::LastFailure() const { return rep_->failure; }
const std::string& TmEngine::SetAsideJournal() const { return rep_->setAsideJournal; }
