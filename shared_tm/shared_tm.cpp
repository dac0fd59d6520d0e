#include "shared_tm/shared_tm.h"

#include <algorithm>
#include <utility>

#include "engine/fuzzy_score.h"
#include "engine/text_matcher.h"
#include "engine/tm_format.h"
#include "engine/utf8.h"
#include "shared_tm/candidate_query.h"
#include "shared_tm/shared_tm_address.h"
#include "shared_tm/shared_tm_schema.h"

namespace {

constexpr const char* kUniqueViolation = "23505";
constexpr const char* kInsufficientPrivilege = "42501";
constexpr size_t kPageEntries = 1000;
// After this many adds in one change, the rest go by COPY: reading the
// TM's digests once costs about as much as this many single statements.
constexpr int32_t kBulkAfter = 256;
// Where a query for its best few hits looks first, as a TM file's does.
constexpr int32_t kNearlyExactPercent = 95;
// The first key of the TMs' writer locks: "Tarv", so that no other
// program's advisory locks are taken for ours.
constexpr const char* kWriterLockClass = "1415672438";
constexpr const char* kEntryColumns =
    "entry_id, added_order, source, target, type, ident, x, y, cx, cy,"
    " to_char(created_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), created_by,"
    " to_char(changed_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), changed_by";

EntryId IdOf(long long value) { return EntryId(static_cast<uint64_t>(value)); }

// The row's entry, from a result of kEntryColumns.
SharedTm::Row RowAt(const PgResult& result, int row) {
  SharedTm::Row read;
  read.id = IdOf(result.Integer(row, 0));
  read.order = result.Integer(row, 1);
  read.entry.source = result.Bytes(row, 2);
  read.entry.target = result.Bytes(row, 3);
  read.entry.type = result.Bytes(row, 4);
  read.entry.id = result.Bytes(row, 5);
  read.entry.x = static_cast<int32_t>(result.Integer(row, 6));
  read.entry.y = static_cast<int32_t>(result.Integer(row, 7));
  read.entry.cx = static_cast<int32_t>(result.Integer(row, 8));
  read.entry.cy = static_cast<int32_t>(result.Integer(row, 9));
  read.history = EntryHistory{result.Text(row, 10), result.Text(row, 11), result.Text(row, 12),
                              result.Text(row, 13)};
  return read;
}

Status ServerStatus(const PgResult& result) {
  return Status::Error(Status::Code::kIoError, result.error());
}

// The walk NewIterator and Search give: pages of entries in the order
// they were added, each passed through the search's conditions.
class SharedTmIterator : public TmIterator {
 public:
  SharedTmIterator(SharedTm& tm, const SearchFilter& filter) : tm_(tm), filter_(filter) {
    for (const TextCondition* condition : {&filter.source, &filter.target}) {
      std::unique_ptr<TextMatcher> matcher;
      if (!condition->empty()) {
        status_ = TextMatcher::Make(*condition, tm.Info().encoding, &matcher);
        if (!status_.ok()) return;
      }
      matchers_.push_back(std::move(matcher));
    }
    Next();
  }

  bool Valid() const override { return valid_; }
  void Next() override {
    valid_ = false;
    while (status_.ok()) {
      if (next_ == rows_.size()) {
        if (ended_) return;
        const long long after = rows_.empty() ? 0 : rows_.back().order;
        rows_.clear();
        next_ = 0;
        if (!tm_.ReadPage(after, kPageEntries, &rows_, &status_)) return;
        ended_ = rows_.size() < kPageEntries;
        if (rows_.empty()) return;
      }
      const SharedTm::Row& row = rows_[next_++];
      if (Passes(row.entry)) {
        current_ = row;
        valid_ = true;
        return;
      }
    }
  }
  EntryId id() const override { return current_.id; }
  const TmEntry& entry() const override { return current_.entry; }
  std::string keyWords() const override {
    std::string joined;
    JoinedKeyWords(current_.entry.source.c_str(), tm_.keyRules(), &joined);
    return joined;
  }
  bool history(EntryHistory* history) const override {
    *history = current_.history;
    return true;
  }
  Status status() const override { return status_; }

 private:
  bool Passes(const TmEntry& entry) {
    if (filter_.type && entry.type != *filter_.type) return false;
    if (filter_.id && entry.id != *filter_.id) return false;
    if (matchers_[0] && !matchers_[0]->Matches(entry.source)) return false;
    if (matchers_[1] && !matchers_[1]->Matches(entry.target)) return false;
    return true;
  }

  SharedTm& tm_;
  SearchFilter filter_;
  std::vector<std::unique_ptr<TextMatcher>> matchers_;
  std::vector<SharedTm::Row> rows_;
  size_t next_ = 0;
  bool ended_ = false;
  bool valid_ = false;
  SharedTm::Row current_;
  Status status_;
};

}  // namespace

SharedTm::~SharedTm() {
  // Closing without a Commit takes the change back; the server does that
  // itself when the connection ends.
}

OpenResult SharedTm::Open(const std::string& address, const TmOpenOptions& options) {
  failure_ = TmFailure();
  address_ = address;
  failure_.path = DisplayAddress(address);
  env_ = options.env ? options.env : Env::Default();
  const auto fail = [this](OpenResult result, const std::string& why) {
    failure_.cause = TmFailure::Cause::kOpen;
    failure_.openResult = result;
    failure_.status = Status::Error(Status::Code::kIoError, why);
    connection_.reset();
    return result;
  };
  SharedTmAddress parsed;
  std::string why;
  if (!ParseSharedTmAddress(address, &parsed, &why)) return fail(OpenResult::kServerFailed, why);
  connection_ = PgConnection::Connect(parsed.conninfo, &why);
  if (!connection_) return fail(OpenResult::kServerFailed, why);
  if (!EnsureSharedTmSchema(*connection_, &why)) return fail(OpenResult::kServerFailed, why);
  writable_ = options.writable;
  OpenResult result = OpenResult::kOpened;
  const std::string tmName = parsed.tmName;
  address_ = address;
  tmId_.clear();
  PgResult found = connection_->Exec(
      "SELECT tm_id, source_locale, target_locale, encoding FROM tarvenna_tm WHERE name = $1",
      {PgParam::Text(tmName)});
  if (!found.ok()) return fail(OpenResult::kServerFailed, found.error());
  if (found.rows() == 1) {
    tmId_ = found.Text(0, 0);
    info_ = TmInfo{found.Text(0, 1), found.Text(0, 2), found.Text(0, 3)};
  }
  if (tmId_.empty() || options.replaceExisting) {
    if (tmId_.empty() && !options.createIfMissing) return fail(OpenResult::kNotFound, "");
    if (!options.writable) return fail(OpenResult::kNoPermission, "");
    if (!FindOrMakeTm(options, &result)) return fail(result, failure_.status.message());
  }
  rules_ = KeyRulesFor(info_.encoding);
  if (!Refresh()) return fail(OpenResult::kServerFailed, failure_.status.message());
  return OpenResult::kOpened;
}

// Makes the TM, replacing one of the name, in one transaction.
bool SharedTm::FindOrMakeTm(const TmOpenOptions& options, OpenResult* result) {
  SharedTmAddress parsed;
  std::string why;
  ParseSharedTmAddress(address_, &parsed, &why);
  *result = OpenResult::kServerFailed;
  PgResult begun = connection_->Exec("BEGIN");
  PgResult removed = connection_->Exec("DELETE FROM tarvenna_tm WHERE name = $1",
                                       {PgParam::Text(parsed.tmName)});
  PgResult made = connection_->Exec(
      "INSERT INTO tarvenna_tm (name, source_locale, target_locale, encoding) "
      "VALUES ($1, $2, $3, $4) RETURNING tm_id",
      {PgParam::Text(parsed.tmName), PgParam::Text(options.forNew.sourceLocale),
       PgParam::Text(options.forNew.targetLocale), PgParam::Text(options.forNew.encoding)});
  for (const PgResult* step : {&begun, &removed, &made}) {
    if (!step->ok()) {
      if (step->sqlState() == kInsufficientPrivilege) *result = OpenResult::kNoPermission;
      failure_.status = ServerStatus(*step);
      connection_->Exec("ROLLBACK");
      return false;
    }
  }
  PgResult committed = connection_->Exec("COMMIT");
  if (!committed.ok()) {
    failure_.status = ServerStatus(committed);
    return false;
  }
  tmId_ = made.Text(0, 0);
  info_ = options.forNew;
  return true;
}

// The entry count as committed, with this TM's own change on top.
bool SharedTm::Refresh() {
  PgResult counted = connection_->Exec(
      "SELECT count(*) FROM tarvenna_entry WHERE tm_id = $1", {PgParam::Text(tmId_)});
  if (!counted.ok()) {
    failure_.status = ServerStatus(counted);
    return false;
  }
  committedCount_ = static_cast<int32_t>(counted.Integer(0, 0));
  if (!inTransaction_) entryCount_ = committedCount_;
  return true;
}

bool SharedTm::History(EntryId id, EntryHistory* history) {
  Row row;
  if (!ReadRow(id, &row)) return false;
  *history = row.history;
  return true;
}

// The row of the entry `id` names, with this change's unsent entries sent
// first.
bool SharedTm::ReadRow(EntryId id, Row* row) {
  if (!IsOpen() || !id.valid() || !FlushBulk()) return false;
  PgResult found = connection_->Exec(
      std::string("SELECT ") + kEntryColumns +
          " FROM tarvenna_entry WHERE entry_id = $1 AND tm_id = $2",
      {PgParam::Text(std::to_string(id.value())), PgParam::Text(tmId_)});
  if (found.rows() != 1) return false;
  *row = RowAt(found, 0);
  return true;
}

std::vector<std::string> SharedTm::WordElements(const std::vector<KeyWord>& words) const {
  return DistinctWordElements(tmId_, words).elements;
}

std::vector<TmHit> SharedTm::Query(const std::string& text, const QueryOptions& options) {
  if (!FlushBulk()) return {};
  const float minimum = ThresholdScore(options.threshold);
  std::vector<Scored> scored;
  if (options.inTargets) {
    scored = TargetHits(text, options);
  } else {
    // The best few are often exact or nearly: looked for first, they take
    // the rarest words' entries alone. Only where fewer are that good is
    // the query asked at its own threshold.
    const float nearlyExact = ThresholdScore(kNearlyExactPercent);
    if (options.maxHits > 0 && minimum > 0.0f && minimum < nearlyExact) {
      scored = SourceHits(text, options, nearlyExact);
    }
    if (scored.size() < options.maxHits || options.maxHits == 0) {
      scored = SourceHits(text, options, minimum);
    }
  }
  // As a TM file orders them: best first; of equal scores fewer words
  // first; of those the later addition first.
  std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.keyWordCount != b.keyWordCount) return a.keyWordCount < b.keyWordCount;
    return a.order > b.order;
  });
  if (options.maxHits > 0 && scored.size() > options.maxHits) scored.resize(options.maxHits);
  std::vector<TmHit> hits;
  for (const Scored& hit : scored) {
    hits.push_back(TmHit{hit.id, hit.score, ScorePercent(hit.score), hit.keyWordCount});
  }
  return hits;
}

// About how many entries hold each of `elements`, for choosing which to
// look up; nothing where that cannot be read (every word then counts as
// rare, which costs time, never a hit).
std::map<std::string, long long> SharedTm::WordFrequencies(
    const std::vector<std::string>& elements) {
  std::map<std::string, long long> entries;
  PgResult counted = connection_->Exec(
      "SELECT word, entries FROM tarvenna_word WHERE tm_id = $1 AND word = ANY($2::text[])",
      {PgParam::Text(tmId_), PgParam::Text(ArrayLiteral(elements))});
  for (int row = 0; row < counted.rows(); ++row) {
    entries[counted.Text(row, 0)] = counted.Integer(row, 1);
  }
  return entries;
}

std::vector<SharedTm::Scored> SharedTm::SourceHits(const std::string& text,
                                                   const QueryOptions& options,
                                                   float minimum) {
  std::vector<Scored> hits;
  if (!IsOpen()) return hits;
  const SourceKey key(text.c_str(), rules_);
  if (!key.built() || key.empty()) return hits;
  const std::vector<KeyWord> queryWords = key.Words();
  const int32_t queryCount = static_cast<int32_t>(queryWords.size());

  PgResult candidates;
  if (minimum <= 0.0f) {
    // Every entry is a hit, of 0 % too.
    candidates = connection_->Exec(
        "SELECT entry_id, added_order, source FROM tarvenna_entry WHERE tm_id = $1",
        {PgParam::Text(tmId_)});
  } else {
    const QueryWordElements words = DistinctWordElements(tmId_, queryWords);
    const CandidateQuery query =
        SourceCandidateQuery(tmId_, words, WordFrequencies(words.elements), queryCount,
                             options.concordance, minimum, pairLookupAbove_);
    candidates = connection_->Exec(query.sql, query.params);
  }
  if (!candidates.ok()) {
    failure_.status = ServerStatus(candidates);
    return hits;
  }
  std::vector<uint8_t> taken;
  for (int row = 0; row < candidates.rows(); ++row) {
    const std::string source = candidates.Bytes(row, 2);
    const SourceKey entryKey(source.c_str(), rules_);
    const std::vector<KeyWord> entryWords = entryKey.Words();
    const int32_t entryCount = static_cast<int32_t>(entryWords.size());
    const WordMatch match = MatchWords(queryWords, entryWords, taken);
    float score = WordScore(match, queryCount, entryCount, options.concordance);
    if (score == 1.0f) score = MarkDownPerfectScore(source == text, match.inOrder);
    if (score < minimum) continue;
    hits.push_back(Scored{score, entryCount, candidates.Integer(row, 1),
                          IdOf(candidates.Integer(row, 0))});
  }
  return hits;
}

// The concordance of the targets: the share of the query's words a target
// holds, as a TM file scores it.
std::vector<SharedTm::Scored> SharedTm::TargetHits(const std::string& text,
                                                   const QueryOptions& options) {
  std::vector<Scored> hits;
  if (!IsOpen()) return hits;
  const SourceKey key(text.c_str(), rules_);
  const std::vector<KeyWord> queryWords = key.Words();
  if (queryWords.empty()) return hits;
  const float minimum = ThresholdScore(options.threshold);
  PgResult candidates = connection_->Exec(
      "SELECT entry_id, added_order, target FROM tarvenna_entry WHERE tm_id = $1"
      " AND target_words && $2::text[]",
      {PgParam::Text(tmId_),
       PgParam::Text(ArrayLiteral(DistinctWordElements(tmId_, queryWords).elements))});
  if (!candidates.ok()) {
    failure_.status = ServerStatus(candidates);
    return hits;
  }
  const int32_t queryCount = static_cast<int32_t>(queryWords.size());
  std::vector<uint8_t> taken;
  for (int row = 0; row < candidates.rows(); ++row) {
    const std::string target = candidates.Bytes(row, 2);
    const SourceKey targetKey(target.c_str(), rules_);
    const std::vector<KeyWord> targetWords = targetKey.Words();
    const WordMatch match = MatchWords(queryWords, targetWords, taken);
    const int32_t targetCount = static_cast<int32_t>(targetWords.size());
    float score = WordScore(match, queryCount, targetCount, true);
    if (score == 1.0f) score = MarkDownPerfectScore(target == text, match.inOrder);
    if (score < minimum) continue;
    hits.push_back(Scored{score, targetCount, candidates.Integer(row, 1),
                          IdOf(candidates.Integer(row, 0))});
  }
  return hits;
}

std::unique_ptr<TmIterator> SharedTm::NewIterator() { return Search(SearchFilter()); }

std::unique_ptr<TmIterator> SharedTm::Search(const SearchFilter& filter) {
  return std::make_unique<SharedTmIterator>(*this, filter);
}

bool SharedTm::ReadPage(long long afterOrder, size_t count, std::vector<Row>* rows,
                        Status* status) {
  if (!IsOpen()) {
    *status = Status::Error(Status::Code::kInvalidArgument, "the TM is closed");
    return false;
  }
  if (!FlushBulk()) {
    *status = failure_.status;
    return false;
  }
  PgResult page = connection_->Exec(
      std::string("SELECT ") + kEntryColumns +
          " FROM tarvenna_entry WHERE tm_id = $1 AND added_order > $2"
          " ORDER BY added_order LIMIT $3",
      {PgParam::Text(tmId_), PgParam::Text(std::to_string(afterOrder)),
       PgParam::Text(std::to_string(count))});
  if (!page.ok()) {
    *status = ServerStatus(page);
    return false;
  }
  for (int row = 0; row < page.rows(); ++row) rows->push_back(RowAt(page, row));
  return true;
}

bool SharedTm::Get(EntryId id, TmEntry* entry) {
  Row row;
  if (!ReadRow(id, &row)) return false;
  *entry = row.entry;
  return true;
}

bool SharedTm::CheckTexts(const TmEntry& entry) {
  failure_ = TmFailure();
  failure_.path = DisplayAddress(address_);
  if (!IsOpen()) {
    failure_.cause = TmFailure::Cause::kClosed;
    return false;
  }
  if (!writable_) {
    failure_.cause = TmFailure::Cause::kReadOnly;
    return false;
  }
  for (const std::string* text : {&entry.source, &entry.target, &entry.type, &entry.id}) {
    if (text->size() > kMaxTextLength) {
      failure_.cause = TmFailure::Cause::kTextTooLong;
      return false;
    }
    if (text->find('\0') != std::string::npos ||
        (rules_ == KeyRules::kUnicode && !IsValidUtf8(*text))) {
      failure_.cause = TmFailure::Cause::kTextInvalid;
      return false;
    }
  }
  return true;
}

std::string SharedTm::ChangedBy() const {
  return userName_.empty() ? connection_->UserName() : userName_;
}

// $1 the TM, $2 to $9 the fields, $10 to $12 the words, $13 who.
std::vector<PgParam> SharedTm::EntryParams(const TmEntry& entry, const SourceKey& key) {
  const std::vector<KeyWord> words = key.Words();
  const SourceKey targetKey(entry.target.c_str(), rules_);
  return {PgParam::Text(tmId_),
          PgParam::Bytes(entry.source),
          PgParam::Bytes(entry.target),
          PgParam::Bytes(entry.type),
          PgParam::Bytes(entry.id),
          PgParam::Text(std::to_string(entry.x)),
          PgParam::Text(std::to_string(entry.y)),
          PgParam::Text(std::to_string(entry.cx)),
          PgParam::Text(std::to_string(entry.cy)),
          PgParam::Text(ArrayLiteral(WordElements(words))),
          PgParam::Text(std::to_string(words.size())),
          PgParam::Text(ArrayLiteral(WordElements(targetKey.Words()))),
          PgParam::Text(ChangedBy())};
}

// A change holds the TM's writer lock until it ends. Two changes that add
// the same pairs in different orders would otherwise each wait for the
// other's uncommitted row, and the server would end one of them (a
// deadlock): a whole import lost for nothing. Readers take no lock and
// never wait.
bool SharedTm::BeginChange() {
  if (inTransaction_) return true;
  PgResult begun = connection_->Exec("BEGIN");
  if (!begun.ok()) {
    Abandon(begun);
    return false;
  }
  inTransaction_ = true;
  PgResult locked = connection_->Exec("SELECT pg_advisory_xact_lock($1::integer, $2::integer)",
                                      {PgParam::Text(kWriterLockClass), PgParam::Text(tmId_)});
  if (!locked.ok()) {
    Abandon(locked);
    return false;
  }
  return true;
}

void SharedTm::Abandon(const PgResult& result) {
  failure_.cause = result.sqlState() == kInsufficientPrivilege ? TmFailure::Cause::kReadOnly
                                                               : TmFailure::Cause::kServer;
  failure_.status = ServerStatus(result);
  bulk_.Abandon();
  if (connection_->Alive()) connection_->Exec("ROLLBACK");
  EndChange();
  wordDeltas_.clear();
  entryCount_ = committedCount_;
}

void SharedTm::EndChange() {
  inTransaction_ = false;
  addsThisChange_ = 0;
  bulk_.Clear();
}

bool SharedTm::FlushBulk() {
  if (bulk_.empty()) return true;
  PgResult copied = bulk_.Flush(*connection_);
  if (copied.ok()) return true;
  Abandon(copied);
  return false;
}

void SharedTm::CountWords(const std::string& source, int delta) {
  const SourceKey key(source.c_str(), rules_);
  for (const std::string& element : WordElements(key.Words())) wordDeltas_[element] += delta;
}

AddOutcome SharedTm::Add(const TmEntry& entry, EntryId* id) {
  return AddWithHistory(entry, EntryHistory(), id);
}

// A field of the history not given is now, or this user.
AddOutcome SharedTm::AddWithHistory(const TmEntry& entry, const EntryHistory& history,
                                    EntryId* id) {
  if (id) *id = EntryId();
  if (!CheckTexts(entry)) return AddOutcome::kError;
  const SourceKey key(entry.source.c_str(), rules_);
  if (!key.built()) {
    failure_.cause = TmFailure::Cause::kTextInvalid;
    return AddOutcome::kError;
  }
  if (key.empty()) return AddOutcome::kEmpty;
  if (!BeginChange()) return AddOutcome::kError;
  AddOutcome outcome;
  if (!id && ++addsThisChange_ > kBulkAfter && AddInBulk(entry, history, key, &outcome)) {
    return outcome;
  }
  std::vector<PgParam> params = EntryParams(entry, key);
  for (const std::string* field : {&history.createdAt, &history.createdBy,
                                   &history.changedAt, &history.changedBy}) {
    params.push_back(PgParam::Text(*field));
  }
  PgResult added = connection_->Exec(
      "INSERT INTO tarvenna_entry (tm_id, source, target, type, ident, x, y, cx, cy,"
      " key_words, key_word_count, target_words, created_at, created_by, changed_at,"
      " changed_by)"
      " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10::text[], $11, $12::text[],"
      " coalesce(nullif($14, '')::timestamptz, now()), coalesce(nullif($15, ''), $13),"
      " coalesce(nullif($16, '')::timestamptz, now()), coalesce(nullif($17, ''), $13))"
      " ON CONFLICT (tm_id, texts_digest) DO NOTHING RETURNING entry_id",
      params);
  if (!added.ok()) {
    Abandon(added);
    return AddOutcome::kError;
  }
  if (added.rows() == 0) return AddOutcome::kAlreadyPresent;
  if (id) *id = IdOf(added.Integer(0, 0));
  if (bulk_.loaded()) bulk_.Note(BulkEntries::Digest(entry));
  CountWords(entry.source, +1);
  ++entryCount_;
  return AddOutcome::kAdded;
}

// The add of an entry in a large change, its duplicate test made here
// (bulk_entries.h). False where it must be added one by one after all.
bool SharedTm::AddInBulk(const TmEntry& entry, const EntryHistory& history,
                         const SourceKey& key, AddOutcome* outcome) {
  if (!bulk_.loaded()) {
    PgResult loaded = bulk_.Load(*connection_, tmId_);
    if (!loaded.ok()) {
      Abandon(loaded);
      *outcome = AddOutcome::kError;
      return true;
    }
  }
  const std::string digest = BulkEntries::Digest(entry);
  if (bulk_.Holds(digest)) {
    *outcome = AddOutcome::kAlreadyPresent;
    return true;
  }
  const std::vector<KeyWord> words = key.Words();
  const SourceKey targetKey(entry.target.c_str(), rules_);
  const std::string who = CopyText(ChangedBy());
  PgResult failure;
  const bool sent = bulk_.Append(
      *connection_,
      {tmId_, CopyBytes(entry.source), CopyBytes(entry.target), CopyBytes(entry.type),
       CopyBytes(entry.id), std::to_string(entry.x), std::to_string(entry.y),
       std::to_string(entry.cx), std::to_string(entry.cy), ArrayLiteral(WordElements(words)),
       std::to_string(words.size()), ArrayLiteral(WordElements(targetKey.Words())),
       history.createdAt.empty() ? "now" : history.createdAt,
       history.createdBy.empty() ? who : CopyText(history.createdBy),
       history.changedAt.empty() ? "now" : history.changedAt,
       history.changedBy.empty() ? who : CopyText(history.changedBy)},
      &failure);
  if (!sent) {
    Abandon(failure);
    *outcome = AddOutcome::kError;
    return true;
  }
  bulk_.Note(digest);
  CountWords(entry.source, +1);
  ++entryCount_;
  *outcome = AddOutcome::kAdded;
  return true;
}

ChangeOutcome SharedTm::Update(EntryId id, const TmEntry& entry, EntryId* updated) {
  if (updated) *updated = EntryId();
  if (!CheckTexts(entry)) return ChangeOutcome::kError;
  const SourceKey key(entry.source.c_str(), rules_);
  if (!key.built()) {
    failure_.cause = TmFailure::Cause::kTextInvalid;
    return ChangeOutcome::kError;
  }
  if (key.empty()) return ChangeOutcome::kEmpty;
  TmEntry old;
  if (!id.valid() || !Get(id, &old)) return ChangeOutcome::kNotFound;
  // The pairs the TM holds change: the bulk test reads them again.
  if (!FlushBulk()) return ChangeOutcome::kError;
  bulk_.Clear();
  if (!BeginChange()) return ChangeOutcome::kError;
  // The one statement that may fail for a reason of the entry's own (the
  // pair another entry holds): a savepoint keeps that from taking back the
  // rest of the change.
  PgResult saved = connection_->Exec("SAVEPOINT edit");
  if (!saved.ok()) {
    Abandon(saved);
    return ChangeOutcome::kError;
  }
  std::vector<PgParam> params = EntryParams(entry, key);
  params.push_back(PgParam::Text(std::to_string(id.value())));
  PgResult changed = connection_->Exec(
      "UPDATE tarvenna_entry SET source = $2, target = $3, type = $4, ident = $5,"
      " x = $6, y = $7, cx = $8, cy = $9, key_words = $10::text[], key_word_count = $11,"
      " target_words = $12::text[], changed_by = $13, changed_at = now(),"
      " added_order = nextval('tarvenna_entry_order')"
      " WHERE entry_id = $14 AND tm_id = $1 RETURNING entry_id",
      params);
  if (!changed.ok() && changed.sqlState() == kUniqueViolation) {
    PgResult back = connection_->Exec("ROLLBACK TO SAVEPOINT edit");
    if (!back.ok()) Abandon(back);
    return back.ok() ? ChangeOutcome::kDuplicate : ChangeOutcome::kError;
  }
  if (!changed.ok()) {
    Abandon(changed);
    return ChangeOutcome::kError;
  }
  if (changed.rows() == 0) return ChangeOutcome::kNotFound;
  CountWords(old.source, -1);
  CountWords(entry.source, +1);
  if (updated) *updated = id;
  return ChangeOutcome::kDone;
}

ChangeOutcome SharedTm::Delete(EntryId id) {
  TmEntry none;
  if (!CheckTexts(none)) return ChangeOutcome::kError;
  if (!id.valid()) return ChangeOutcome::kNotFound;
  if (!BeginChange() || !FlushBulk()) return ChangeOutcome::kError;
  bulk_.Clear();
  PgResult deleted = connection_->Exec(
      "DELETE FROM tarvenna_entry WHERE entry_id = $1 AND tm_id = $2 RETURNING source",
      {PgParam::Text(std::to_string(id.value())), PgParam::Text(tmId_)});
  if (!deleted.ok()) {
    Abandon(deleted);
    return ChangeOutcome::kError;
  }
  if (deleted.rows() == 0) return ChangeOutcome::kNotFound;
  CountWords(deleted.Bytes(0, 0), -1);
  --entryCount_;
  return ChangeOutcome::kDone;
}

bool SharedTm::Commit() {
  failure_ = TmFailure();
  failure_.path = DisplayAddress(address_);
  if (!IsOpen()) {
    failure_.cause = TmFailure::Cause::kClosed;
    return false;
  }
  if (!inTransaction_) return true;
  if (!FlushBulk()) return false;
  PgResult committed = connection_->Exec("COMMIT");
  if (!committed.ok()) {
    Abandon(committed);
    return false;
  }
  const bool large = addsThisChange_ > kBulkAfter;
  EndChange();
  if (large) TidyAfterLargeChange();
  FlushWordCounts();
  Refresh();
  return true;
}

bool SharedTm::Rollback() {
  if (!IsOpen()) return false;
  bulk_.Abandon();
  if (inTransaction_) connection_->Exec("ROLLBACK");
  EndChange();
  wordDeltas_.clear();
  entryCount_ = committedCount_;
  return true;
}

// After a large import the server's statistics still describe the table
// before it, and the GIN indexes hold the new entries in their pending
// lists, which every query reads through until a vacuum comes by: both
// made queries ten times slower. Brought up to date now, where this role
// may; where it may not, the server's autovacuum does it later, and
// nothing but time is lost.
void SharedTm::TidyAfterLargeChange() {
  connection_->Exec("SELECT gin_clean_pending_list('tarvenna_entry_by_word'::regclass),"
                    " gin_clean_pending_list('tarvenna_entry_by_target_word'::regclass)");
  connection_->Exec("ANALYZE tarvenna_entry");
}

// The word counts only guide which words a query looks up first, so they
// are brought up to date after the change is committed, in one statement
// that takes the rows in one order (two programs doing it at once wait for
// each other, never deadlock), and a failure costs nothing but speed.
void SharedTm::FlushWordCounts() {
  if (wordDeltas_.empty()) return;
  std::vector<std::string> words, deltas;
  for (const auto& [word, delta] : wordDeltas_) {
    if (delta == 0) continue;
    words.push_back(word);
    deltas.push_back(std::to_string(delta));
  }
  wordDeltas_.clear();
  if (words.empty()) return;
  connection_->Exec(
      "INSERT INTO tarvenna_word (tm_id, word, entries)"
      " SELECT $1, w, d FROM unnest($2::text[], $3::bigint[]) AS u(w, d) ORDER BY w"
      " ON CONFLICT (tm_id, word) DO UPDATE SET entries = tarvenna_word.entries + EXCLUDED.entries",
      {PgParam::Text(tmId_), PgParam::Text(ArrayLiteral(words)),
       PgParam::Text(ArrayLiteral(deltas))});
}
