// What pre-translation sees of a document: its translatable units, each
// with the source text a TM is queried with, and why a unit is not to be
// filled; and what it hands back to a unit.

#ifndef TARVENNA_DOCUMENTS_DOCUMENT_UNIT_H_
#define TARVENNA_DOCUMENTS_DOCUMENT_UNIT_H_

#include <cstdint>
#include <string>

// Why a unit is not filled, though it may be offered a candidate.
enum class UnitSkip {
  kNone,
  kNotTranslatable,  // translate="no"
  kPlural,           // a PO plural message: its forms are the translator's
  kEmptySource,      // nothing to translate (a PO header)
  // Filled only as a candidate (XLIFF alt-trans, matches module): a target
  // would lose what the source holds besides its text.
  kInlineCodes,  // inline codes (<g>, <x/>, <ph>, <pc>, <bpt>, ...)
  kSegmented,    // XLIFF 1.2 <seg-source>: the target must be segmented alike
};

// Whether a unit skipped for `skip` still gets the hit as a candidate.
inline bool OffersCandidate(UnitSkip skip) {
  return skip == UnitSkip::kInlineCodes || skip == UnitSkip::kSegmented;
}

// How far a unit's translation has come, as its format says.
enum class TargetState {
  kNone,        // no translation
  kDraft,       // XLIFF new, needs-..., initial; PO fuzzy
  kTranslated,  // XLIFF translated (1.2: or no state given); PO translated
  kFinal,       // XLIFF final, signed-off, reviewed
};

struct DocumentUnit {
  std::string id;      // as the document names it, if it does
  int64_t line = 0;    // where it begins, from 1
  std::string source;  // its text, UTF-8, inline codes left out
  UnitSkip skip = UnitSkip::kNone;
  // It holds a translation already: filled only when asked to overwrite.
  bool translated = false;
  // Its translation, UTF-8, inline codes left out as in the source.
  std::string target;
  TargetState targetState = TargetState::kNone;
  // A PO message with a format flag (c-format, python-format, ...): its
  // placeholders must come through as they are.
  bool formatString = false;
};

// The best hit of the TM for a unit, as it is to be written.
struct UnitFill {
  int32_t percent = 0;      // the hit's score
  std::string hitSource;    // UTF-8
  std::string target;       // UTF-8: the hit's target, adapted if `adapted`
  std::string storedTarget; // UTF-8: the hit's target as stored
  bool adapted = false;     // its numbers or placeholders are the source's
  bool needsReview = false; // below 100 %, or asked to review every hit
};

#endif  // TARVENNA_DOCUMENTS_DOCUMENT_UNIT_H_
