/*
 * Turns one TM hit into UTF-8 SOURCE and TARGET columns escaped by TsvField, optionally with the
 * source's differences marked and a third adaptation column. Marking and adaptation work on texts
 * still in the TM's encoding; conversion to UTF-8 comes after them.
 */
#include "tools/hit_columns.h"

#include <vector>

#include "engine/hit_explanation.h"
#include "engine/number_adaptation.h"
#include "engine/source_key.h"
#include "tools/tsv_field.h"

namespace {

// When ExplainHit cannot explain the hit, the source is shown unmarked; otherwise each piece's
// text, before and after are converted before WdiffText joins them.
std::string MarkedSource(const TmTextEncoding& encoding, const std::string& query,
                         const std::string& source, bool concordance) {
  const HitExplanation explanation =
      ExplainHit(query, source, KeyRulesFor(encoding.name()), concordance);
  if (!explanation.valid) return encoding.ToUtf8(source);
  std::vector<MarkedPiece> pieces = explanation.pieces;
  for (MarkedPiece& piece : pieces) {
    piece.text = encoding.ToUtf8(piece.text);
    piece.before = encoding.ToUtf8(piece.before);
    piece.after = encoding.ToUtf8(piece.after);
  }
  return WdiffText(pieces);
}

const char* AdaptationWord(Adaptation adaptation) {
  switch (adaptation) {
    case Adaptation::kAdapted: return "adapted";
    case Adaptation::kNotPlaced: return "unadapted";
    case Adaptation::kNone: break;
  }
  return "";
}

}  // namespace

std::string HitColumns(const TmTextEncoding& encoding, const std::string& query,
                       const TmEntry& entry, const HitColumnOptions& options) {
  const std::string source = options.diff
                                 ? MarkedSource(encoding, query, entry.source, options.concordance)
                                 : encoding.ToUtf8(entry.source);
  if (!options.adapt) {
    return TsvField(source) + "\t" + TsvField(encoding.ToUtf8(entry.target));
  }
  // The third column skips TsvField, since its words hold no tab or line end; for kNone the tab
  // still comes, so each line keeps three columns.
  const AdaptedTarget adapted = AdaptTarget(query, entry.source, entry.target);
  return TsvField(source) + "\t" + TsvField(encoding.ToUtf8(adapted.target)) + "\t" +
         AdaptationWord(adapted.adaptation);
}
