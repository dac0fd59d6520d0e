/*
 * Gives FileTm its behaviour on top of TmStore: store offsets become stable entry IDs and back
 * again, and queries, searches, adds, edits and deletes are expressed in those IDs. An ID puts the
 * store's compaction count in its high 32 bits and the record's position in the low ones. After a
 * compaction in this session, movedPositions_ and movedIds_ map each moved record's new position
 * to the ID it had before, and IdAt and OffsetOf consult them in both directions. Open first
 * clears all of this through Close, then picks one way of opening from the options. Commit saves
 * the index and may then compact, which rebuilds the two maps.
 */
#include "engine/file_tm.h"

#include <algorithm>
#include <iterator>

#include "engine/fuzzy_score.h"

namespace {

// A record's position fills the low 32 bits of an ID; the compaction count fills the bits above.
constexpr uint64_t kOffsetBits = 32;

}  // namespace

// The engine's walk, with the entries' IDs.
class FileTm::Iterator : public TmIterator {
 public:
  Iterator(const FileTm& tm, std::unique_ptr<EntrySearch> walk)
      : tm_(tm), walk_(std::move(walk)) {}

  bool Valid() const override { return walk_->Valid(); }
  void Next() override { walk_->Next(); }
  // The walk's current offset goes through IdAt, so an iterator gives the same IDs as Query and
  // Get, across a compaction too.
  EntryId id() const override { return tm_.IdAt(walk_->entryOffset()); }
  const TmEntry& entry() const override { return walk_->entry(); }
  std::string keyWords() const override { return walk_->keyWords(); }
  Status status() const override { return walk_->status(); }

 private:
  const FileTm& tm_;
  std::unique_ptr<EntrySearch> walk_;
};

// Accepts 1 to 20 decimal digits and nothing else: no sign and no spaces. The overflow test keeps
// value*10+digit within UINT64_MAX, so the 20-digit maximum passes and one above it fails. The
// parsed value must then still pass valid().
bool EntryId::Parse(const std::string& text, EntryId* id) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *id = EntryId(value);
  return id->valid();
}

FileTm::FileTm(Env* env) : store_(env) {}

// The caller's progress callback is installed only while opening, then replaced by an empty
// LoadProgress.
OpenResult FileTm::Open(const std::string& path, const TmOpenOptions& options) {
  Close();
  store_.SetLoadProgress(options.progress);
  const OpenResult result = OpenWithProgressSet(path, options);
  store_.SetLoadProgress(LoadProgress());
  return result;
}

OpenResult FileTm::OpenWithProgressSet(const std::string& path, const TmOpenOptions& options) {
  const TmInfo& fresh = options.forNew;
  const bool exists = FileExists(store_.env(), path);
  OpenResult result;
  // With replaceExisting, a file is made when one exists or createIfMissing is set. Without it, a
  // file is made only when it is missing and createIfMissing is set. For example, a writable open
  // of an existing file without replaceExisting falls through to the general open below, writable.
  if (options.writable && (options.replaceExisting ? exists || options.createIfMissing
                                                   : !exists && options.createIfMissing)) {
    result = store_.Create(path.c_str(), fresh.sourceLocale.c_str(),
                           fresh.targetLocale.c_str(), fresh.encoding.c_str(),
                           options.replaceExisting);
  } else if (options.toQuery && !options.writable && exists) {
    result = store_.OpenToQuery(path.c_str());
  } else if (options.toWalk && !options.writable && exists) {
    result = store_.OpenToWalk(path.c_str());
  } else if (options.headerOnly && !options.writable) {
    TmHeader header;
    result = store_.ReadHeader(path.c_str(), &header);
    // Set only on success. EntryCount then reports this count instead of asking the store.
    if (result == OpenResult::kOpened) headerEntries_ = header.entryCount;
  } else {
    // Where no file is, it is looked for read-only, which reports it
    // missing rather than making one.
    result = store_.Open(path.c_str(), !options.writable || !exists, nullptr, nullptr,
                         nullptr);
  }
  return result;
}

void FileTm::Close() {
  store_.Close();
  movedPositions_.clear();
  movedIds_.clear();
  headerEntries_ = -1;
}

const TmInfo& FileTm::Info() const {
  info_.sourceLocale = store_.SourceLocale();
  info_.targetLocale = store_.TargetLocale();
  info_.encoding = store_.EncodingName();
  return info_;
}

// For example, after 3 compactions a record at position 16 gets the ID 3 × 2^32 + 16.
EntryId FileTm::NaturalId(int32_t offset) const {
  return EntryId(static_cast<uint64_t>(store_.Compactions()) << kOffsetBits |
                 EntryPosition(offset));
}

// The binary search relies on movedPositions_ being ascending. A record no compaction of this
// session moved, including any added since, gets its natural ID, and kNoEntryOffset gives an
// invalid ID.
EntryId FileTm::IdAt(int32_t offset) const {
  if (offset == kNoEntryOffset) return EntryId();
  const uint32_t position = EntryPosition(offset);
  const auto it = std::lower_bound(movedPositions_.begin(), movedPositions_.end(), position);
  if (it != movedPositions_.end() && *it == position) {
    return movedIds_[static_cast<size_t>(it - movedPositions_.begin())];
  }
  return NaturalId(offset);
}

int32_t FileTm::OffsetOf(EntryId id) const {
  if (!id.valid() || !store_.IsOpen()) return -1;
  // An ID made under the current compaction count decodes straight to its offset, with no lookup.
  const uint32_t compaction = static_cast<uint32_t>(id.value() >> kOffsetBits);
  if (compaction == store_.Compactions()) {
    return EntryOffset(static_cast<uint32_t>(id.value() & 0xFFFFFFFFu));
  }
  // Given before a compaction: this session knows where it went, or nobody.
  const auto it = std::lower_bound(movedIds_.begin(), movedIds_.end(), id);
  if (it == movedIds_.end() || *it != id) return -1;
  return EntryOffset(movedPositions_[static_cast<size_t>(it - movedIds_.begin())]);
}

std::vector<TmHit> FileTm::Query(const std::string& text, const QueryOptions& options) {
  TmMatchList matches;
  if (options.inTargets) {
    store_.FindTargetMatches(text.c_str(), options.threshold, matches);
  } else {
    store_.FindBestMatches(text.c_str(), options.threshold, options.concordance,
                           options.maxHits, matches);
  }
  // As the store's own query orders them: a stable sort, walked from the
  // back, so that of equal hits the later entry comes first.
  matches.sort(MatchSortsBefore);
  std::vector<TmHit> hits;
  // maxHits of 0 keeps every match. Since `wanted` never exceeds the list's size, the reverse walk
  // below cannot run past its end.
  const size_t wanted = options.maxHits > 0 ? std::min(options.maxHits, matches.size())
                                            : matches.size();
  hits.reserve(wanted);
  for (auto it = matches.rbegin(); hits.size() < wanted; ++it) {
    hits.push_back(TmHit{IdAt(it->entryOffset), it->score, ScorePercent(it->score),
                         it->keyWordCount});
  }
  return hits;
}

std::unique_ptr<TmIterator> FileTm::NewIterator() { return Search(SearchFilter()); }

std::unique_ptr<TmIterator> FileTm::Search(const SearchFilter& filter) {
  return std::make_unique<Iterator>(*this, store_.Search(filter));
}

// HoldsEntryAt must also agree, so an offset decoded from a stale or foreign ID that holds no
// entry is refused instead of read.
bool FileTm::Get(EntryId id, TmEntry* entry) {
  const int32_t offset = OffsetOf(id);
  return offset != kNoEntryOffset && store_.HoldsEntryAt(offset) &&
         store_.ReadEntry(*entry, offset);
}

AddOutcome FileTm::Add(const TmEntry& entry, EntryId* id) {
  int32_t offset = kNoEntryOffset;
  const AddOutcome outcome = store_.AddEntry(entry, &offset);
  // Only kAdded hands out an ID; any other outcome leaves `*id` invalid.
  if (id) *id = outcome == AddOutcome::kAdded ? IdAt(offset) : EntryId();
  return outcome;
}

ChangeOutcome FileTm::Update(EntryId id, const TmEntry& entry, EntryId* updated) {
  const int32_t offset = OffsetOf(id);
  if (offset == kNoEntryOffset) return ChangeOutcome::kNotFound;
  int32_t written = kNoEntryOffset;
  const ChangeOutcome outcome = store_.UpdateEntry(offset, entry, &written);
  // An edit writes the entry anew, so `*updated` is the ID of where it was written, not `id`.
  if (updated) *updated = outcome == ChangeOutcome::kDone ? IdAt(written) : EntryId();
  return outcome;
}

ChangeOutcome FileTm::Delete(EntryId id) {
  const int32_t offset = OffsetOf(id);
  return offset == kNoEntryOffset ? ChangeOutcome::kNotFound : store_.DeleteEntry(offset);
}

bool FileTm::Commit() {
  // Only a failed save returns false. A compaction that is skipped or fails still lets Commit
  // succeed.
  if (!store_.SaveIndex()) return false;
  // A compaction that cannot be made now leaves the TM as saved; it is
  // tried again at the next commit.
  if (store_.WorthCompacting()) Compact();
  return true;
}

// `from` and `to` list the old and new offsets of the same records, pair by pair. One forward
// cursor merges `from` against the old movedPositions_, which needs both in ascending order. For
// example, a record that an earlier compaction of this session put at position 40 keeps that
// compaction's ID when it moves again. Any other record gets the ID of its old position under the
// old count, `before`.
bool FileTm::Compact() {
  std::vector<int32_t> from, to;
  const uint32_t before = store_.Compactions();
  if (!store_.Compact(&from, &to)) return false;
  // Each moved record keeps the ID it had before: one a compaction of this
  // session gave it, or the one of where it lay.
  std::vector<EntryId> ids;
  ids.reserve(from.size());
  size_t moved = 0;
  for (int32_t offset : from) {
    const uint32_t position = EntryPosition(offset);
    while (moved < movedPositions_.size() && movedPositions_[moved] < position) ++moved;
    ids.push_back(moved < movedPositions_.size() && movedPositions_[moved] == position
                      ? movedIds_[moved]
                      : EntryId(static_cast<uint64_t>(before) << kOffsetBits | position));
  }
  // The old maps are replaced wholesale, since every record now lies at its `to` position.
  movedPositions_.clear();
  for (int32_t offset : to) movedPositions_.push_back(EntryPosition(offset));
  movedIds_ = std::move(ids);
  return true;
}

bool FileTm::Rollback() { return store_.DiscardChanges(); }

void FileTm::SetChangeProgress(LoadProgress progress) {
  store_.SetChangeProgress(std::move(progress));
}
