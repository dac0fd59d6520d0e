// Pre-translation: a TM applied to a document. Each unit the TM answers at
// or above the threshold gets its best hit (adapted to the unit's numbers
// and placeholders where it differs only in them) as its translation, the
// way its format records one; a unit that cannot take a plain target gets
// the hit as a candidate. Everything is counted for the report translators
// quote a job by.

#ifndef TARVENNA_DOCUMENTS_PRETRANSLATION_H_
#define TARVENNA_DOCUMENTS_PRETRANSLATION_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "documents/translatable_document.h"
#include "engine/translation_memory.h"

struct PretranslationOptions {
  int32_t threshold = 75;    // percent, 1 to 100
  bool exactOnly = false;    // 100 % hits only
  bool overwrite = false;    // fill units that hold a translation too
  bool reviewExact = false;  // mark even 100 % hits for review
  // Called after each unit with the units done and all; false cancels.
  std::function<bool(size_t done, size_t all)> progress;
};

// The bands of the best hit's score that jobs are quoted by.
enum class MatchBand { k100, k95To99, k85To94, k75To84, kBelow };
constexpr size_t kMatchBands = 5;

struct PretranslationReport {
  struct Band {
    int64_t units = 0;
    int64_t words = 0;
  };
  // Every unit of the document that has a source, by its best hit: the
  // units filled or offered are in their band; units below 75 %, without a
  // hit, or whose text the TM's encoding cannot hold, in kBelow.
  std::array<Band, kMatchBands> bands;
  int64_t units = 0;    // all the document holds
  int64_t filled = 0;
  int64_t offered = 0;  // given a candidate only
  int64_t adapted = 0;  // filled or offered with adapted numbers
  // Not filled, and why.
  int64_t translated = 0;
  int64_t inlineCodes = 0;  // offered a candidate
  int64_t segmented = 0;    // offered a candidate
  int64_t plural = 0;
  int64_t notTranslatable = 0;
  int64_t emptySource = 0;
  int64_t unheld = 0;  // text the TM's encoding cannot hold
  int64_t documentUnheld = 0;  // a hit the document's charset cannot hold
  bool cancelled = false;
};

MatchBand BandOf(int32_t percent);

// Fills `document` from `tm`; the document keeps what was filled, for
// Written(). A cancelled run leaves it filled up to where it stopped.
PretranslationReport Pretranslate(TranslationMemory& tm, TranslatableDocument& document,
                                  const PretranslationOptions& options);

#endif  // TARVENNA_DOCUMENTS_PRETRANSLATION_H_
