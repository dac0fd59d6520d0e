// TmEngine::Search: the walk of EntrySearch (entry_search.h).

#include "engine/entry_search.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/entry_window.h"
#include "engine/key_record_stream.h"
#include "engine/source_key.h"
#include "engine/text_matcher.h"
#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

using Rep = TmEngine::Rep;

// Walks the live records in one of three ways: streamed from the spool when a spooled TM has no
// indexed words to look up, only the records the word indexes list when the conditions name key
// words, or else every live record in KeyIndex order. Each record's entry is read and kept only if
// it passes the filter.
class SearchWalk : public EntrySearch {
 public:
  SearchWalk(Rep& rep, const SearchFilter& filter) : rep_(rep), window_(rep), filter_(filter) {
    // Taken first, so any change to the TM after this ends the walk with an error in Next.
    changes_ = rep_.changes;
    if (!rep_.file) {
      status_ = Status::Error(Status::Code::kIoError, "No TM is open");
      return;
    }
    // A condition that yields no matcher leaves status_ set and valid_ false: the walk is empty
    // from the start.
    if (!MakeMatcher(filter.source, &source_) || !MakeMatcher(filter.target, &target_)) return;
    bySource_ = source_ && !source_->RequiredKeyWords().empty();
    byTarget_ = target_ && !target_->RequiredKeyWords().empty();
    // With no words to narrow by, a spooled TM is read from its copy of the KeyIndex without
    // loading the deferred keys.
    if (!bySource_ && !byTarget_ && rep_.spool) {
      // Every record, from the copy of the KeyIndex, a slice at a time.
      stream_ = std::make_unique<KeyRecordStream>(rep_.spool->Records());
    } else if (!rep_.LoadDeferredKeys()) {
      status_ = Status::Error(Status::Code::kIoError, "The TM's key index cannot be read");
      return;
    } else {
      ChooseCandidates();
    }
    valid_ = true;
    Next();
  }

  bool Valid() const override { return valid_; }
  int32_t entryOffset() const override { return record_.entryOffset; }
  const TmEntry& entry() const override { return entry_; }
  std::string keyWords() const override { return record_.JoinedWords(); }
  Status status() const override { return status_; }

  void Next() override {
    if (!valid_) return;
    if (rep_.changes != changes_) return Stop(Status::Error(Status::Code::kIoError,
                                                            "The TM changed during the walk"));
    while (NextRecord()) {
      if (!window_.Read(record_.entryOffset, &entry_)) {
        return Stop(Status::Error(Status::Code::kIoError, "An entry of the TM cannot be read"));
      }
      if (Passes()) return;
      // Passes said no because a matcher failed, so the walk ends with that failure.
      if (!status_.ok()) return Stop(status_);
    }
    // Running out of streamed records may mean the stream failed, and that failure is reported
    // instead of a plain end.
    if (stream_ && !stream_->status().ok()) return Stop(stream_->status());
    valid_ = false;
  }

 private:
  bool MakeMatcher(const TextCondition& condition, std::unique_ptr<TextMatcher>* matcher) {
    if (condition.empty()) return true;
    status_ = TextMatcher::Make(condition, rep_.header.encodingName, matcher);
    return status_.ok();
  }

  // The records the word indexes allow, when the conditions name words.
  void ChooseCandidates() {
    if (!bySource_ && !byTarget_) return;
    listed_ = true;
    // Built here because NextRecord turns each candidate number into a KeyIndex start through
    // rep_.records.
    rep_.Records();
    std::vector<uint32_t> fromTargets;
    if (byTarget_) {
      rep_.TargetWords().RecordsWithAll(target_->RequiredKeyWords(), &fromTargets);
    }
    if (bySource_) {
      rep_.WordsInMemory().RecordsWithAll(source_->RequiredKeyWords(), &candidates_);
      if (byTarget_) {
        std::vector<uint32_t> both;
        // std::set_intersection needs both lists in ascending order; only records whose source and
        // target both hold the required words remain.
        std::set_intersection(candidates_.begin(), candidates_.end(), fromTargets.begin(),
                              fromTargets.end(), std::back_inserter(both));
        candidates_.swap(both);
      }
    } else {
      candidates_.swap(fromTargets);
    }
  }

  // Moves to the next live record to look at.
  bool NextRecord() {
    if (stream_) return stream_->Next(&record_);
    if (!listed_) {
      // Records lie back to back, so the next one is sought from this one's end.
      const uint32_t from = started_ ? record_.end : 0;
      started_ = true;
      return rep_.LiveRecordFrom(from, &record_);
    }
    while (next_ < candidates_.size()) {
      const uint32_t number = candidates_[next_++];
      // Dead records, and those the KeyIndex cannot give, are skipped.
      if (!rep_.IsDead(number) && rep_.keys.RecordAt(rep_.records.StartOf(number), &record_)) {
        return true;
      }
    }
    return false;
  }

  bool Passes() {
    if (filter_.type && entry_.type != *filter_.type) return false;
    if (filter_.id && entry_.id != *filter_.id) return false;
    if (source_ && !Matches(*source_, entry_.source)) return false;
    return !target_ || Matches(*target_, entry_.target);
  }

  bool Matches(TextMatcher& matcher, const std::string& text) {
    const bool matches = matcher.Matches(text);
    // The result still counts; Next checks the failure kept in status_ once Passes says no.
    if (!matcher.failure().ok()) status_ = matcher.failure();
    return matches;
  }

  void Stop(const Status& status) {
    valid_ = false;
    status_ = status;
  }

  Rep& rep_;
  EntryWindow window_;
  SearchFilter filter_;
  std::unique_ptr<TextMatcher> source_;
  std::unique_ptr<TextMatcher> target_;
  uint64_t changes_ = 0;
  bool bySource_ = false;  // the conditions name words the indexes list
  bool byTarget_ = false;
  std::unique_ptr<KeyRecordStream> stream_;  // the records of a spooled TM
  bool listed_ = false;  // walks candidates_ rather than every record
  std::vector<uint32_t> candidates_;
  size_t next_ = 0;
  bool started_ = false;
  KeyRecord record_;
  TmEntry entry_;
  bool valid_ = false;
  Status status_;
};

}  // namespace

// Every record number gets a slot, with an empty word list for a dead or unreadable entry, so that
// target numbers line up with the record table's.
TargetWordIndex& TmEngine::Rep::TargetWords() {
  if (targets.built()) return targets;
  // Read from every entry once, numbered as the records are.
  RecordTable& table = Records();
  EntryWindow window(*this);
  TmEntry entry;
  std::string joined;
  const KeyRules rules = keyRules();
  for (uint32_t number = 0; number < table.size(); ++number) {
    const bool read = !table.IsDead(number) &&
                      window.Read(keys.EntryOffsetAt(table.StartOf(number)), &entry);
    if (!read || !JoinedKeyWords(entry.target.c_str(), rules, &joined)) joined.clear();
    targets.Add(joined);
  }
  targets.MarkBuilt();
  return targets;
}

// The walk stands on its first match, or is invalid, as soon as it is made.
std::unique_ptr<EntrySearch> TmEngine::Search(const SearchFilter& filter) {
  return std::make_unique<SearchWalk>(*rep_, filter);
}
