// CommonWordsNeeded: whether a record's bound on its common words can reach
// a query's threshold, asked for many records of one query.
//
// The fewest common words with which a record of a given word count
// reaches the threshold is found once per word count, rather than a score
// worked out per record. The score grows with the common words, so a
// binary search finds it.

#ifndef TARVENNA_ENGINE_COMMON_WORDS_NEEDED_H_
#define TARVENNA_ENGINE_COMMON_WORDS_NEEDED_H_

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/fuzzy_score.h"

class CommonWordsNeeded {
 public:
  // `queryWords` counts the query's key words, repeats included: no bound
  // on common words exceeds it.
  CommonWordsNeeded(int32_t queryWords, bool concordance, float minimum)
      : queryWords_(queryWords), concordance_(concordance), minimum_(minimum) {
    needed_.fill(kUnknown);
  }

  // Whether `common` words found in a record of `recordWords` words give a
  // score of at least the minimum. A record word counts once at most, so
  // no more of them than the record has can count.
  bool Reached(uint32_t common, uint32_t recordWords) {
    return std::min(common, recordWords) >= Needed(recordWords);
  }

  // The fewest common words that do; one more than the query's words when
  // none do.
  uint32_t Needed(uint32_t recordWords) {
    if (recordWords >= kCached) return Search(recordWords);
    if (needed_[recordWords] == kUnknown) needed_[recordWords] = Search(recordWords);
    return needed_[recordWords];
  }

 private:
  static constexpr uint32_t kCached = 256;
  static constexpr uint32_t kUnknown = UINT32_MAX;

  uint32_t Search(uint32_t recordWords) const {
    // The answer lies in [low, high]; high, one past the query's words,
    // stands for never.
    uint32_t low = 0, high = static_cast<uint32_t>(queryWords_) + 1;
    while (low < high) {
      const uint32_t middle = low + (high - low) / 2;
      if (Reaches(middle, recordWords)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }

  bool Reaches(uint32_t common, uint32_t recordWords) const {
    WordMatch match;
    match.common = static_cast<int32_t>(common);
    return WordScore(match, queryWords_, static_cast<int32_t>(recordWords),
                     concordance_) >= minimum_;
  }

  int32_t queryWords_;
  bool concordance_;
  float minimum_;
  std::array<uint32_t, kCached> needed_;  // by record word count
};

#endif  // TARVENNA_ENGINE_COMMON_WORDS_NEEDED_H_
