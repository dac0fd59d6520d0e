// TmEngine::AddEntry: the one operation that makes a TM grow.

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/byte_order.h"
#include "engine/entry_window.h"
#include "engine/source_key.h"
#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"
#include "engine/unicode_key_words.h"

namespace {

bool AnyTooLong(std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    if (std::strlen(text) > kMaxTextLength) return true;
  }
  return false;
}

}  // namespace

bool TmEngine::Rep::CheckWritable() {
  if (!file) return Fail(TmFailure::Cause::kClosed);
  if (readOnly) return Fail(TmFailure::Cause::kReadOnly, path);
  return true;
}

TmEngine::Rep::Verdict TmEngine::Rep::Examine(const TmEntry& entry, const SourceKey& key,
                                              uint32_t* texts, uint32_t except) {
  // A text the record could hold but never give back would be an entry that
  // no query, duplicate test or export could read.
  if (AnyTooLong({entry.source.c_str(), entry.target.c_str(), entry.type.c_str(),
                  entry.id.c_str()})) {
    Fail(TmFailure::Cause::kTextTooLong);
    return Verdict::kRefused;
  }
  // A UTF-8 TM holds nothing but UTF-8, so that every text it gives back
  // can be shown, exported and matched.
  if (keyRules() == KeyRules::kUnicode &&
      !(IsWellFormedUtf8(entry.target.c_str()) && IsWellFormedUtf8(entry.type.c_str()) &&
        IsWellFormedUtf8(entry.id.c_str()))) {
    Fail(TmFailure::Cause::kTextInvalid);
    return Verdict::kRefused;
  }
  if (!key.built()) {
    Fail(key.textInvalid() ? TmFailure::Cause::kTextInvalid
                           : TmFailure::Cause::kOutOfMemory);
    return Verdict::kRefused;
  }
  if (key.empty()) return Verdict::kEmpty;
  if (!duplicatesBuilt && !BuildDuplicateIndex()) {
    Fail(TmFailure::Cause::kCancelled, path);
    return Verdict::kRefused;
  }
  *texts = DuplicateIndex::TextsHash(entry.source.c_str(), entry.target.c_str(),
                                     entry.type.c_str());
  if (HoldsEntry(entry.source.c_str(), entry.target.c_str(), entry.type.c_str(), *texts,
                 except)) {
    return Verdict::kDuplicate;
  }
  return Verdict::kFine;
}

bool TmEngine::Rep::Append(const TmEntry& entry, SourceKey& key, uint32_t texts,
                           int32_t* offset) {
  // Every position in the file must fit 32 bits.
  const uint64_t newEnd = static_cast<uint64_t>(header.indexOffset) +
                          entry.RecordLength() + keys.size() + key.length();
  if (newEnd > kMaxFileOffset || header.entryCount == INT32_MAX) {
    return Fail(TmFailure::Cause::kTmFull, path);
  }
  // The record goes where the KeyIndex began; SaveIndex later writes the
  // index behind it. What it overwrites is journalled first.
  if (!BeginChange()) return false;
  *offset = EntryOffset(header.indexOffset);
  EncodeU32(key.data(), header.indexOffset);
  const uint32_t recordStart = keys.size();
  if (!keys.Append(key.data(), key.length())) {
    return Fail(TmFailure::Cause::kOutOfMemory);
  }
  uint32_t position = header.indexOffset;
  entry.WriteEntry(pending.RecordsEndingAt(header.indexOffset), position);
  header.indexOffset = position;
  ++header.entryCount;
  unsaved = true;
  ++changes;
  duplicates.Add(texts, recordStart);
  words.Add(keys, recordStart);
  if (targets.built()) {
    std::string joined;
    if (!JoinedKeyWords(entry.target.c_str(), keyRules(), &joined)) joined.clear();
    targets.Add(joined);
  }
  if (recordsBuilt) records.Append(recordStart, *offset);
  if (pending.full()) {
    const Status status = pending.Flush(*file);
    if (!status.ok()) return AbandonChange(TmFailure::Cause::kWrite, status);
  }
  return true;
}

AddOutcome TmEngine::AddEntry(const char* source, const char* target,
                              const char* type, const char* id, int32_t x,
                              int32_t y, int32_t cx, int32_t cy) {
  TmEntry entry;
  entry.source = source;
  entry.target = target;
  entry.type = type;
  entry.id = id;
  entry.x = x;
  entry.y = y;
  entry.cx = cx;
  entry.cy = cy;
  return AddEntry(entry, nullptr);
}

AddOutcome TmEngine::AddEntry(const TmEntry& entry, int32_t* offset) {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  if (!rep.CheckWritable()) return AddOutcome::kError;
  SourceKey key(entry.source.c_str(), rep.keyRules());
  uint32_t texts = 0;
  switch (rep.Examine(entry, key, &texts, UINT32_MAX)) {
    case Rep::Verdict::kRefused: return AddOutcome::kError;
    case Rep::Verdict::kEmpty: return AddOutcome::kEmpty;
    case Rep::Verdict::kDuplicate: return AddOutcome::kAlreadyPresent;
    case Rep::Verdict::kFine: break;
  }
  int32_t written = -1;
  if (!rep.Append(entry, key, texts, &written)) return AddOutcome::kError;
  if (offset) *offset = written;
  return AddOutcome::kAdded;
}

bool TmEngine::Rep::BuildDuplicateIndex() {
  duplicates.Clear();
  // Entry records lie in the file in KeyIndex order, back to back: one pass
  // through a window over the file reads them all. How far it is goes by
  // the KeyIndex.
  EntryWindow window(*this);
  KeyRecord record;
  TmEntry entry;
  uint32_t told = 0;
  // Sized once: moving a table of ten million records takes a moment in
  // which nobody is told anything.
  duplicates.Reserve(static_cast<uint32_t>(std::max(header.entryCount, 0)));
  for (uint32_t start = 0; keys.RecordAt(start, &record); start = record.end) {
    if (!ChangeGoesOn(start, keys.size(), &told)) {
      duplicates.Clear();
      return false;
    }
    const bool read = window.Read(record.entryOffset, &entry);
    // An entry that cannot be read, or is no more, can be no duplicate.
    if (read && !IsDeadAt(start)) {
      duplicates.Add(DuplicateIndex::TextsHash(entry.source.c_str(),
                                               entry.target.c_str(),
                                               entry.type.c_str()),
                     start);
    }
  }
  duplicatesBuilt = true;
  return true;
}

bool TmEngine::Rep::HoldsEntry(const char* source, const char* target,
                               const char* type, uint32_t textsHash, uint32_t except) {
  KeyRecord record;
  TmEntry stored;
  duplicates.Candidates(textsHash, duplicateCandidates);
  for (uint32_t start : duplicateCandidates) {
    if (start == except || IsDeadAt(start)) continue;
    if (keys.RecordAt(start, &record) && ReadEntryAt(stored, record.entryOffset) &&
        stored.source == source && stored.target == target &&
        stored.type == type) {
      return true;
    }
  }
  return false;
}
