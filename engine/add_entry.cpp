// TmEngine::AddEntry: the one operation that makes a TM grow.

#include <cstring>
#include <initializer_list>

#include "engine/byte_order.h"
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

// Large enough to hold any entry record whole.
constexpr size_t kReadWindow = 1 << 20;

}  // namespace

AddOutcome TmEngine::AddEntry(const char* source, const char* target,
                              const char* type, const char* id, int32_t x,
                              int32_t y, int32_t cx, int32_t cy) {
  Rep& rep = *rep_;
  rep.failure = TmFailure();
  if (!rep.file) {
    rep.Fail(TmFailure::Cause::kClosed);
    return AddOutcome::kError;
  }
  if (rep.readOnly) {
    rep.Fail(TmFailure::Cause::kReadOnly, rep.path);
    return AddOutcome::kError;
  }
  // A text the record could hold but never give back would be an entry that
  // no query, duplicate test or export could read.
  if (AnyTooLong({source, target, type, id})) {
    rep.Fail(TmFailure::Cause::kTextTooLong);
    return AddOutcome::kError;
  }
  // A UTF-8 TM holds nothing but UTF-8, so that every text it gives back
  // can be shown, exported and matched.
  if (rep.keyRules() == KeyRules::kUnicode &&
      !(IsWellFormedUtf8(target) && IsWellFormedUtf8(type) && IsWellFormedUtf8(id))) {
    rep.Fail(TmFailure::Cause::kTextInvalid);
    return AddOutcome::kError;
  }
  SourceKey key(source, rep.keyRules());
  if (!key.built()) {
    rep.Fail(key.textInvalid() ? TmFailure::Cause::kTextInvalid
                               : TmFailure::Cause::kOutOfMemory);
    return AddOutcome::kError;
  }
  if (key.empty()) return AddOutcome::kEmpty;
  if (!rep.duplicatesBuilt) rep.BuildDuplicateIndex();
  const uint32_t texts = DuplicateIndex::TextsHash(source, target, type);
  if (rep.HoldsEntry(source, target, type, texts)) {
    return AddOutcome::kAlreadyPresent;
  }

  TmEntry entry;
  entry.source = source;
  entry.target = target;
  entry.type = type;
  entry.id = id;
  entry.x = x;
  entry.y = y;
  entry.cx = cx;
  entry.cy = cy;
  // Offsets travel as int32_t: the file must not grow past 2^31 bytes.
  TmHeader& header = rep.header;
  const uint64_t newEnd = static_cast<uint64_t>(header.indexOffset) +
                          entry.RecordLength() + rep.keys.size() + key.length();
  if (newEnd > kMaxFileOffset || header.entryCount == INT32_MAX) {
    rep.Fail(TmFailure::Cause::kTmFull, rep.path);
    return AddOutcome::kError;
  }

  // The record goes where the KeyIndex began; SaveIndex later writes the
  // index behind it. What it overwrites is journalled first.
  if (!rep.BeginChange()) return AddOutcome::kError;
  EncodeU32(key.data(), header.indexOffset);
  const uint32_t recordStart = rep.keys.size();
  if (!rep.keys.Append(key.data(), key.length())) {
    rep.Fail(TmFailure::Cause::kOutOfMemory);
    return AddOutcome::kError;
  }
  uint32_t position = header.indexOffset;
  entry.WriteEntry(rep.pending.RecordsEndingAt(header.indexOffset), position);
  header.indexOffset = position;
  ++header.entryCount;
  rep.unsaved = true;
  rep.duplicates.Add(texts, recordStart);
  rep.words.Add(rep.keys, recordStart);
  if (rep.pending.full()) {
    const Status status = rep.pending.Flush(*rep.file);
    if (!status.ok()) {
      rep.AbandonChange(TmFailure::Cause::kWrite, status);
      return AddOutcome::kError;
    }
  }
  return AddOutcome::kAdded;
}

void TmEngine::Rep::BuildDuplicateIndex() {
  duplicates.Clear();
  // Entry records lie in the file in KeyIndex order, back to back: one pass
  // through a window over the file reads them all.
  std::vector<uint8_t> window(kReadWindow);
  uint64_t windowStart = 0;
  size_t windowLength = 0;
  KeyRecord record;
  TmEntry entry;
  for (uint32_t start = 0; keys.RecordAt(start, &record); start = record.end) {
    const uint64_t offset = static_cast<uint32_t>(record.entryOffset);
    size_t needed = 1;
    bool read = false;
    if (offset >= windowStart && offset < windowStart + windowLength) {
      const size_t at = static_cast<size_t>(offset - windowStart);
      read = entry.ReadFrom(window.data() + at, windowLength - at, &needed);
    }
    if (!read && needed != 0) {
      windowStart = offset;
      read = ReadAt(offset, window.size(), window.data(), &windowLength).ok() &&
             entry.ReadFrom(window.data(), windowLength, &needed);
      if (!read) windowLength = 0;
    }
    // An entry that cannot be read can be no duplicate.
    if (read) {
      duplicates.Add(DuplicateIndex::TextsHash(entry.source.c_str(),
                                               entry.target.c_str(),
                                               entry.type.c_str()),
                     start);
    }
  }
  duplicatesBuilt = true;
}

bool TmEngine::Rep::HoldsEntry(const char* source, const char* target,
                               const char* type, uint32_t textsHash) {
  KeyRecord record;
  TmEntry stored;
  duplicates.Candidates(textsHash, duplicateCandidates);
  for (uint32_t start : duplicateCandidates) {
    if (keys.RecordAt(start, &record) && ReadEntryAt(stored, record.entryOffset) &&
        stored.source == source && stored.target == target &&
        stored.type == type) {
      return true;
    }
  }
  return false;
}
