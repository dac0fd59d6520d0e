// The columns a query's hit is listed with, in `query` and `batch-query`:
// SOURCE<TAB>TARGET, each written as TsvField writes it, and what the
// options add to them.

#ifndef TARVENNA_TOOLS_HIT_COLUMNS_H_
#define TARVENNA_TOOLS_HIT_COLUMNS_H_

#include <string>

#include "engine/tm_entry.h"
#include "engine/tm_text_encoding.h"

struct HitColumnOptions {
  bool concordance = false;  // how the hit was scored
  // SOURCE with the differences that made the score marked, as wdiff
  // marks them: [-what the query lacks-] and {+what the hit lacks+}.
  bool diff = false;
  // TARGET with the query's numbers and placeholders where the hit differs
  // only in them, and a third column: "adapted", "unadapted" (it differs
  // only in them, but one could not be placed) or empty.
  bool adapt = false;
};

// `query` and the entry's texts are in the TM's encoding.
std::string HitColumns(const TmTextEncoding& encoding, const std::string& query,
                       const TmEntry& entry, const HitColumnOptions& options);

#endif  // TARVENNA_TOOLS_HIT_COLUMNS_H_
