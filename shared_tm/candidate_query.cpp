#include "shared_tm/candidate_query.h"

#include <algorithm>
#include <climits>

#include "engine/fuzzy_score.h"

namespace {

// At most this many words are looked up in pairs (28 pairs).
constexpr size_t kMostPairedWords = 8;

const char kHex[] = "0123456789abcdef";

float BestScore(int32_t common, int32_t queryCount, int32_t entryWords, bool concordance) {
  WordMatch match;
  match.common = common;
  return WordScore(match, queryCount, entryWords, concordance);
}

// The query's distinct words, rarest first, with their repeats and about
// how many entries hold each.
struct RankedWord {
  long long entries;
  uint32_t repeats;
  std::string element;
};

std::vector<RankedWord> Ranked(const QueryWordElements& words,
                               const std::map<std::string, long long>& entries) {
  std::vector<RankedWord> ranked;
  for (size_t i = 0; i < words.elements.size(); ++i) {
    const auto known = entries.find(words.elements[i]);
    ranked.push_back(RankedWord{known == entries.end() ? 0 : known->second, words.repeats[i],
                                words.elements[i]});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const RankedWord& a, const RankedWord& b) {
    return a.entries < b.entries;
  });
  return ranked;
}

// How many of the rarest `looked` words an entry must hold to be a hit,
// where it must hold `needed` common words: what the other words can give
// falls short by the rest, which the looked-up words' largest repeats must
// make up. 0 where an entry could be a hit holding none of them.
int32_t WordsToHold(const std::vector<RankedWord>& ranked, size_t looked, int32_t needed) {
  int32_t others = 0;
  for (size_t i = looked; i < ranked.size(); ++i) others += static_cast<int32_t>(ranked[i].repeats);
  int32_t missing = needed - others;
  if (missing <= 0) return 0;
  std::vector<int32_t> repeats;
  for (size_t i = 0; i < looked; ++i) repeats.push_back(static_cast<int32_t>(ranked[i].repeats));
  std::sort(repeats.rbegin(), repeats.rend());
  int32_t words = 0;
  for (int32_t repeat : repeats) {
    if (missing <= 0) break;
    missing -= repeat;
    ++words;
  }
  return missing <= 0 ? words : static_cast<int32_t>(looked) + 1;
}

// The fewest common words an entry of `entryWords` words needs; one more
// than the query's words where none reach.
int32_t Needed(int32_t entryWords, int32_t queryCount, bool concordance, float minimum) {
  for (int32_t common = 0; common <= std::min(queryCount, entryWords); ++common) {
    if (BestScore(common, queryCount, entryWords, concordance) >= minimum) return common;
  }
  return queryCount + 1;
}

}  // namespace

std::string WordElement(const std::string& tmId, const KeyWord& word) {
  std::string element = tmId + ":";
  element.reserve(element.size() + word.length * 2);
  for (uint32_t i = 0; i < word.length; ++i) {
    element += kHex[word.bytes[i] >> 4];
    element += kHex[word.bytes[i] & 15];
  }
  return element;
}

QueryWordElements DistinctWordElements(const std::string& tmId,
                                       const std::vector<KeyWord>& words) {
  QueryWordElements distinct;
  for (const KeyWord& word : words) {
    const std::string element = WordElement(tmId, word);
    const auto it = std::find(distinct.elements.begin(), distinct.elements.end(), element);
    if (it == distinct.elements.end()) {
      distinct.elements.push_back(element);
      distinct.repeats.push_back(1);
    } else {
      ++distinct.repeats[static_cast<size_t>(it - distinct.elements.begin())];
    }
  }
  return distinct;
}

std::string ArrayLiteral(const std::vector<std::string>& elements) {
  std::string literal = "{";
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i) literal += ',';
    literal += elements[i];
  }
  return literal + "}";
}

CandidateQuery SourceCandidateQuery(const std::string& tmId, const QueryWordElements& words,
                                    const std::map<std::string, long long>& entries,
                                    int32_t queryCount, bool concordance, float minimum,
                                    long long pairsAbove) {
  // The word counts that can reach the minimum, and what each needs.
  int32_t fewest = 1, most = queryCount;
  const auto reaches = [&](int32_t entryWords) {
    return BestScore(std::min(queryCount, entryWords), queryCount, entryWords, concordance) >=
           minimum;
  };
  while (fewest < queryCount && !reaches(fewest)) ++fewest;
  if (concordance) {
    most = INT_MAX;  // the entry's count does not weigh
  } else {
    while (most < INT_MAX / 2 && reaches(most + 1)) ++most;
  }
  std::vector<std::string> neededByWords;
  if (concordance) {
    neededByWords.push_back(std::to_string(Needed(queryCount, queryCount, true, minimum)));
  } else {
    for (int32_t entryWords = fewest; entryWords <= most; ++entryWords) {
      neededByWords.push_back(std::to_string(Needed(entryWords, queryCount, false, minimum)));
    }
  }
  std::vector<std::string> repeats;
  for (uint32_t repeat : words.repeats) repeats.push_back(std::to_string(repeat));

  // The fewest common words any entry needs: that of an entry of as many
  // words as it has common ones.
  int32_t needed = 1;
  while (needed < queryCount && BestScore(needed, queryCount, needed, concordance) < minimum) {
    ++needed;
  }
  // The rarest words to look entries up by: as few as make every hit hold
  // one of them. Where those are common enough that fetching every entry
  // that holds one costs more than reading lists, a few more are looked up
  // and a hit must hold two of them, which the index answers by
  // intersecting lists, pair by pair.
  const std::vector<RankedWord> ranked = Ranked(words, entries);
  size_t looked = 1;
  while (looked < ranked.size() && WordsToHold(ranked, looked, needed) == 0) ++looked;
  long long rows = 0;
  for (size_t i = 0; i < looked; ++i) rows += ranked[i].entries;
  size_t pairedLooked = looked;
  while (pairedLooked < ranked.size() && WordsToHold(ranked, pairedLooked, needed) < 2) {
    ++pairedLooked;
  }
  const bool pairs = rows > pairsAbove && pairedLooked <= kMostPairedWords &&
                     WordsToHold(ranked, pairedLooked, needed) >= 2;

  CandidateQuery query;
  query.params = {PgParam::Text(tmId), PgParam::Text(std::to_string(fewest)),
                  PgParam::Text(std::to_string(most)),
                  PgParam::Text(ArrayLiteral(words.elements)),
                  PgParam::Text(ArrayLiteral(repeats)), PgParam::Text(ArrayLiteral(neededByWords))};
  query.sql =
      "SELECT entry_id, added_order, source FROM tarvenna_entry WHERE tm_id = $1"
      " AND key_word_count BETWEEN $2 AND $3"
      " AND LEAST(key_word_count, (SELECT coalesce(sum(q.r), 0) FROM"
      "  unnest($4::text[], $5::integer[]) AS q(w, r) WHERE q.w = ANY(key_words)))"
      "  >= ($6::integer[])[";
  query.sql += concordance ? "1]" : "key_word_count - $2 + 1]";
  std::vector<std::string> lookedUp;
  if (!pairs) {
    for (size_t i = 0; i < looked; ++i) lookedUp.push_back(ranked[i].element);
    query.params.push_back(PgParam::Text(ArrayLiteral(lookedUp)));
    query.sql += " AND key_words && $7::text[]";
    return query;
  }
  query.sql += " AND (";
  for (size_t i = 0; i < pairedLooked; ++i) {
    for (size_t j = i + 1; j < pairedLooked; ++j) {
      query.params.push_back(PgParam::Text(ArrayLiteral({ranked[i].element, ranked[j].element})));
      if (query.sql.back() != '(') query.sql += " OR ";
      query.sql += "key_words @> $" + std::to_string(query.params.size()) + "::text[]";
    }
  }
  query.sql += ")";
  return query;
}
