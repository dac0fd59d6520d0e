// TmEngine::FindMatches: scoring a query against the KeyIndex, through the
// word index or record by record.

#include <algorithm>
#include <functional>
#include <queue>
#include <vector>

#include "engine/fuzzy_score.h"
#include "engine/source_key.h"
#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

// Where a query for its best hits looks first.
constexpr int32_t kNearlyExactPercent = 95;

// The `count` best scores seen so far; with none asked for, every score
// counts.
class BestScores {
 public:
  explicit BestScores(size_t count) : count_(count) {}

  void Offer(float score) {
    if (count_ == 0) return;
    if (best_.size() < count_) {
      best_.push(score);
    } else if (score > best_.top()) {
      best_.pop();
      best_.push(score);
    }
  }

  // The score a record must reach to be among the best: that of the worst
  // of them, once there are enough (ties with it may still rank above it,
  // by fewer words or a later place); `floor` until then.
  float Minimum(float floor) const {
    return best_.size() == count_ && count_ > 0 ? std::max(floor, best_.top()) : floor;
  }

 private:
  size_t count_;
  std::priority_queue<float, std::vector<float>, std::greater<float>> best_;
};

}  // namespace

int32_t TmEngine::FindMatches(const char* text, int32_t threshold,
                              bool concordance, TmMatchList& list) {
  return FindBestMatches(text, threshold, concordance, 0, list);
}

int32_t TmEngine::FindBestMatches(const char* text, int32_t threshold,
                                  bool concordance, size_t count,
                                  TmMatchList& list) {
  const size_t before = list.size();
  const int32_t appended = FindBestMatchesOnce(text, threshold, concordance, count, list);
  if (!rep_->words.damaged()) return appended;
  // The stored word index the query read was damaged: its answer goes, and
  // the query is made again through an index built from the TM.
  list.resize(before);
  rep_->RebuildWords();
  return FindBestMatchesOnce(text, threshold, concordance, count, list);
}

int32_t TmEngine::FindBestMatchesOnce(const char* text, int32_t threshold,
                                      bool concordance, size_t count,
                                      TmMatchList& list) {
  Rep& rep = *rep_;
  const float minimum = ThresholdScore(threshold);
  // A threshold that accepts a score of 0 accepts records without a single
  // common word, which no word index can name.
  if (minimum <= 0.0f) {
    return rep.FindMatchesByScan(text, threshold, concordance, list);
  }
  if (rep.header.entryCount == 0) return 0;
  SourceKey key(text, rep.keyRules());
  if (!key.built() || key.empty()) return 0;
  const std::vector<KeyWord> queryWords = key.Words();

  // Reading key records one by one where the KeyIndex was left on the disk.
  struct QueryGuard {
    Rep& rep;
    ~QueryGuard() { rep.EndQuery(); }
  } guard{rep};
  rep.BeginQuery();
  rep.Words();
  // The best of a query are often exact or nearly (a document filled from
  // the TM it was translated with): looked for first, they are found
  // through the rarest lists alone. Only where fewer are that good is the
  // whole answer walked, after what the first look appended is taken back.
  const float nearlyExact = ThresholdScore(kNearlyExactPercent);
  if (count > 0 && minimum < nearlyExact) {
    const size_t before = list.size();
    const int32_t appended =
        rep.FindBestByWords(text, queryWords, concordance, nearlyExact, count, list);
    if (static_cast<size_t>(appended) >= count) return appended;
    list.resize(before);
  }
  return rep.FindBestByWords(text, queryWords, concordance, minimum, count, list);
}

int32_t TmEngine::Rep::FindBestByWords(const char* text,
                                       const std::vector<KeyWord>& queryWords,
                                       bool concordance, float minimum, size_t count,
                                       TmMatchList& list) {
  std::vector<KeyWord> recordWords;
  int32_t appended = 0;
  KeyRecord record;
  BestScores best(count);
  float blockMinimum = minimum;
  words.WalkCandidates(
      queryWords, concordance, minimum, [&](const std::vector<uint32_t>& candidates) {
        for (uint32_t candidate : candidates) {
          if (IsDead(candidate)) continue;
          const uint32_t start = words.RecordStart(candidate);
          if ((keysDeferred ? KeyRecordFromFile(start, &record) : keys.RecordAt(start, &record)) &&
              AppendIfHit(record, queryWords, text, concordance, blockMinimum,
                          recordWords, list)) {
            ++appended;
            if (keysDeferred) entriesFound.insert(list.back().entryOffset);
            best.Offer(list.back().score);
            blockMinimum = best.Minimum(minimum);
          }
        }
        return blockMinimum;
      });
  return appended;
}

int32_t TmEngine::Rep::FindMatchesByScan(const char* text, int32_t threshold,
                                         bool concordance, TmMatchList& list) {
  const float minimum = ThresholdScore(threshold);
  if (Keys().empty()) return 0;
  SourceKey key(text, keyRules());
  if (!key.built() || key.empty()) return 0;
  const std::vector<KeyWord> queryWords = key.Words();

  std::vector<KeyWord> recordWords;  // reused for every record
  int32_t appended = 0;
  KeyRecord record;
  for (uint32_t start = 0; LiveRecordFrom(start, &record); start = record.end) {
    if (AppendIfHit(record, queryWords, text, concordance, minimum, recordWords,
                    list)) {
      ++appended;
    }
  }
  return appended;
}

// Scores one record and appends it to `list` if it reaches `minimum`.
// `recordWords` is scratch space, kept by the caller across records.
bool TmEngine::Rep::AppendIfHit(const KeyRecord& record,
                                const std::vector<KeyWord>& queryWords,
                                const char* text, bool concordance,
                                float minimum, std::vector<KeyWord>& recordWords,
                                TmMatchList& list) {
  recordWords.clear();
  record.AppendWords(recordWords);
  const int32_t recordWordCount = static_cast<int32_t>(recordWords.size());

  const WordMatch match = MatchWords(queryWords, recordWords, takenWords);
  float score = WordScore(match, static_cast<int32_t>(queryWords.size()),
                          recordWordCount, concordance);
  if (score == 1.0f) {
    // Equal words are not yet an exact match: only the stored source itself
    // can tell whether case, spacing and punctuation agree.
    TmEntry entry;
    score = ReadEntryAt(entry, record.entryOffset)
                ? MarkDownPerfectScore(entry.source == text, match.inOrder)
                : 0.0f;
  }
  if (score < minimum) return false;
  list.push_back(TmMatch{score, record.entryOffset, recordWordCount});
  return true;
}
