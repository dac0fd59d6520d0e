// TmEngine::FindTargetMatches: a concordance of the targets, scored as the
// concordance of the sources is (the share of the query's words a target
// holds), for a translator who looks up how a term was translated.
//
// The targets' word index names the records that hold any of the query's
// words; a record whose words could not reach the threshold, even if every
// one it holds counted as often as the query repeats it, is not read.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/entry_window.h"
#include "engine/fuzzy_score.h"
#include "engine/source_key.h"
#include "engine/tm_engine.h"
#include "engine/tm_engine_rep.h"

namespace {

using Rep = TmEngine::Rep;

// The query's distinct words, each with how often the query holds it.
std::vector<std::pair<std::string, uint32_t>> Distinct(const std::vector<KeyWord>& words) {
  std::vector<std::pair<std::string, uint32_t>> distinct;
  for (const KeyWord& word : words) {
    const std::string text(reinterpret_cast<const char*>(word.bytes), word.length);
    auto it = std::find_if(distinct.begin(), distinct.end(),
                           [&](const auto& seen) { return seen.first == text; });
    if (it == distinct.end()) {
      distinct.emplace_back(text, 1);
    } else {
      ++it->second;
    }
  }
  return distinct;
}

}  // namespace

int32_t TmEngine::FindTargetMatches(const char* text, int32_t threshold, TmMatchList& list) {
  Rep& rep = *rep_;
  if (!rep.file) return 0;
  const SourceKey query(text, rep.keyRules());
  const std::vector<KeyWord> queryWords = query.Words();
  if (queryWords.empty()) return 0;
  const TargetWordIndex& targets = rep.TargetWords();
  const RecordTable& records = rep.Records();

  // The most each record can count: the query's repeats of the words it holds.
  std::vector<uint16_t> reach(records.size());
  std::vector<uint32_t> held;
  for (const auto& [word, repeats] : Distinct(queryWords)) {
    targets.RecordsWithAll({word}, &held);
    for (uint32_t record : held) {
      reach[record] = static_cast<uint16_t>(std::min<uint32_t>(reach[record] + repeats, UINT16_MAX));
    }
  }
  const float minimum = ThresholdScore(threshold);
  const int32_t queryCount = static_cast<int32_t>(queryWords.size());
  EntryWindow window(rep);
  KeyRecord record;
  TmEntry entry;
  std::vector<KeyWord> targetWords;
  int32_t appended = 0;
  for (uint32_t number = 0; number < reach.size(); ++number) {
    if (reach[number] == 0 || rep.IsDead(number)) continue;
    const float bound = static_cast<float>(static_cast<double>(reach[number]) / queryCount);
    if (bound < minimum) continue;
    if (!rep.keys.RecordAt(records.StartOf(number), &record) ||
        !window.Read(record.entryOffset, &entry)) {
      continue;
    }
    const SourceKey key(entry.target.c_str(), rep.keyRules());
    targetWords = key.Words();
    const WordMatch match = MatchWords(queryWords, targetWords, rep.takenWords);
    float score = WordScore(match, queryCount, static_cast<int32_t>(targetWords.size()), true);
    if (score == 1.0f) score = MarkDownPerfectScore(entry.target == text, match.inOrder);
    if (score < minimum) continue;
    list.push_back(TmMatch{score, record.entryOffset, static_cast<int32_t>(targetWords.size())});
    ++appended;
  }
  return appended;
}
