#include "shared_tm/candidate_query.h"

#include <algorithm>
#include <climits>

#include "engine/fuzzy_score.h"

namespace {

const char kHex[] = "0123456789abcdef";

float BestScore(int32_t common, int32_t queryCount, int32_t entryWords, bool concordance) {
  WordMatch match;
  match.common = common;
  return WordScore(match, queryCount, entryWords, concordance);
}

// The elements to look entries up by: all but the most common words that
// together could not reach the minimum.
std::vector<std::string> LookedUp(const QueryWordElements& words,
                                  const std::map<std::string, long long>& entries,
                                  int32_t queryCount, bool concordance, float minimum) {
  std::vector<std::pair<long long, size_t>> byEntries;
  for (size_t i = 0; i < words.elements.size(); ++i) {
    const auto known = entries.find(words.elements[i]);
    byEntries.emplace_back(known == entries.end() ? 0 : known->second, i);
  }
  std::sort(byEntries.begin(), byEntries.end());
  size_t looked = byEntries.size();
  int32_t leftOut = 0;
  while (looked > 0) {
    const int32_t gain = static_cast<int32_t>(words.repeats[byEntries[looked - 1].second]);
    // The best score of c common words is that of an entry of c words.
    if (BestScore(leftOut + gain, queryCount, leftOut + gain, concordance) >= minimum) break;
    leftOut += gain;
    --looked;
  }
  std::vector<std::string> elements;
  for (size_t i = 0; i < looked; ++i) elements.push_back(words.elements[byEntries[i].second]);
  return elements;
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
                                    int32_t queryCount, bool concordance, float minimum) {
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
  std::vector<std::string> needed;
  if (concordance) {
    needed.push_back(std::to_string(Needed(queryCount, queryCount, true, minimum)));
  } else {
    for (int32_t entryWords = fewest; entryWords <= most; ++entryWords) {
      needed.push_back(std::to_string(Needed(entryWords, queryCount, false, minimum)));
    }
  }
  std::vector<std::string> repeats;
  for (uint32_t repeat : words.repeats) repeats.push_back(std::to_string(repeat));

  CandidateQuery query;
  query.sql =
      "SELECT entry_id, added_order, source FROM tarvenna_entry WHERE tm_id = $1"
      " AND key_words && $2::text[] AND key_word_count BETWEEN $3 AND $4"
      " AND LEAST(key_word_count, (SELECT coalesce(sum(q.r), 0) FROM"
      "  unnest($5::text[], $6::integer[]) AS q(w, r) WHERE q.w = ANY(key_words)))"
      "  >= ($7::integer[])[";
  query.sql += concordance ? "1]" : "key_word_count - $3 + 1]";
  query.params = {PgParam::Text(tmId),
                  PgParam::Text(ArrayLiteral(
                      LookedUp(words, entries, queryCount, concordance, minimum))),
                  PgParam::Text(std::to_string(fewest)),
                  PgParam::Text(std::to_string(most)),
                  PgParam::Text(ArrayLiteral(words.elements)),
                  PgParam::Text(ArrayLiteral(repeats)),
                  PgParam::Text(ArrayLiteral(needed))};
  return query;
}
