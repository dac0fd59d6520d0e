#include "engine/fuzzy_score.h"

namespace {

constexpr float kHundredth = 0.01f;

// The one matching of query words to record words, which both scoring and
// explaining a score use; `noteTaken(i, j)` hears that query word i counted
// as record word j (both from 0).
template <typename NoteTaken>
WordMatch MatchWordsNoting(const std::vector<KeyWord>& query,
                           const std::vector<KeyWord>& record,
                           std::vector<uint8_t>& taken, NoteTaken noteTaken) {
  WordMatch match;
  taken.assign(record.size(), 0);
  const int32_t recordWords = static_cast<int32_t>(record.size());
  const int32_t queryWords = static_cast<int32_t>(query.size());
  for (int32_t i = 0; i < queryWords; ++i) {
    for (int32_t j = 1; j <= recordWords; ++j) {
      // A position an earlier query word already took counts no more. In
      // order, those are the first c; out of order, any of them.
      if (taken[j - 1] || !(record[j - 1] == query[i])) continue;
      taken[j - 1] = 1;
      ++match.common;
      if (j != match.common) match.inOrder = false;
      noteTaken(i, j - 1);
      break;
    }
  }
  return match;
}

}  // namespace

WordMatch MatchWords(const std::vector<KeyWord>& query,
                     const std::vector<KeyWord>& record,
                     std::vector<uint8_t>& taken) {
  return MatchWordsNoting(query, record, taken, [](int32_t, int32_t) {});
}

WordMatch AlignWords(const std::vector<KeyWord>& query,
                     const std::vector<KeyWord>& record,
                     std::vector<int32_t>* partners) {
  partners->assign(query.size(), -1);
  std::vector<uint8_t> taken;
  return MatchWordsNoting(query, record, taken,
                          [partners](int32_t i, int32_t j) { (*partners)[i] = j; });
}

WordMatch MatchWords(const std::vector<KeyWord>& query,
                     const std::vector<KeyWord>& record) {
  std::vector<uint8_t> taken;
  return MatchWords(query, record, taken);
}

float WordScore(const WordMatch& match, int32_t queryWords,
                int32_t recordWords, bool concordance) {
  // Integers convert to double exactly, and dividing in double then rounding
  // to float gives the float nearest the true quotient.
  double quotient =
      concordance
          ? static_cast<double>(match.common) / queryWords
          : 2.0 * match.common / (static_cast<double>(queryWords) + recordWords);
  float score = static_cast<float>(quotient);
  return score > 1.0f ? 1.0f : score;
}

float MarkDownPerfectScore(bool sourceEqualsQuery, bool inOrder) {
  float score = 1.0f;
  if (sourceEqualsQuery) return score;
  score = score - kHundredth;
  if (!inOrder) score = score - kHundredth;
  return score;
}

float ThresholdScore(int32_t percent) {
  return static_cast<float>(percent * 0.01);
}

int32_t ScorePercent(float score) {
  return static_cast<int32_t>(static_cast<double>(score) * 100.0);
}
