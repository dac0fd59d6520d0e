// The statement that finds a query's candidates in a shared TM: entries
// that could reach the minimum score, and no others that the database can
// tell apart without scoring them.
//
// - Looked up by words: the query's distinct words rarest first, leaving
//   out the most common ones while together they could not bring an entry
//   to the minimum (an entry that holds none of the rest is no hit); or,
//   where the rest are common, a few more of which a hit must hold two.
// - Only entries of a word count that some number of common words brings
//   to the minimum (a concordance scores without the entry's count).
// - Only entries whose bound on common words reaches what their word count
//   needs: the query's repeats of each query word the entry holds, no more
//   than the entry's own word count.
//
// What is left is scored by the engine; no entry that reaches the minimum
// is ever left out.

#ifndef TARVENNA_SHARED_TM_CANDIDATE_QUERY_H_
#define TARVENNA_SHARED_TM_CANDIDATE_QUERY_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/key_record.h"
#include "shared_tm/pg_connection.h"

// A word as an entry's word array holds it: "TM:hex of its bytes".
std::string WordElement(const std::string& tmId, const KeyWord& word);

// A query's distinct words as elements, each with how often the query
// holds it.
struct QueryWordElements {
  std::vector<std::string> elements;
  std::vector<uint32_t> repeats;
};
QueryWordElements DistinctWordElements(const std::string& tmId,
                                       const std::vector<KeyWord>& words);

// An array literal of elements (digits, ':' and hex digits, which need no
// quoting).
std::string ArrayLiteral(const std::vector<std::string>& elements);

struct CandidateQuery {
  std::string sql;  // selects entry_id, added_order, source
  std::vector<PgParam> params;
};

// `entries` tells, by element, about how many entries hold each word (a
// word missing there counts as rarest). `minimum` is above 0. Where the
// entries holding one of the rarest words needed are more than
// `pairsAbove`, a hit is looked for as an entry holding two of a few more.
CandidateQuery SourceCandidateQuery(const std::string& tmId, const QueryWordElements& words,
                                    const std::map<std::string, long long>& entries,
                                    int32_t queryCount, bool concordance, float minimum,
                                    long long pairsAbove);

#endif  // TARVENNA_SHARED_TM_CANDIDATE_QUERY_H_
