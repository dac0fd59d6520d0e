/*
 * Renders a PretranslationReport as text. It writes a summary line, then a fixed-width table with
 * one row per match band and a total row, then the reasons units were not filled. A reason line
 * appears only for a nonzero count, and the "Not filled" heading only when at least one such line
 * exists.
 */
#include "documents/pretranslation_report.h"

#include <cstdio>

namespace {

// Rows are looked up by band index, so these names must stay in the order of MatchBand's
// enumerators.
const char* const kBandNames[kMatchBands] = {"100%", "95-99%", "85-94%", "75-84%",
                                             "below 75% or none"};

std::string Row(const char* name, int64_t units, int64_t words) {
  // A row with an 18-character name and counts of usual width takes about 53 bytes. snprintf cuts
  // anything past 95 characters.
  char row[96];
  std::snprintf(row, sizeof row, "  %-18s %8lld units %10lld words\n", name,
                static_cast<long long>(units), static_cast<long long>(words));
  return row;
}

std::string Reason(int64_t count, const char* why) {
  // A zero count yields an empty string, which is how the list leaves a reason out.
  return count == 0 ? std::string() : "  " + std::to_string(count) + " " + why + "\n";
}

}  // namespace

std::string PretranslationReportText(const PretranslationReport& report,
                                     const std::string& document, const std::string& format) {
  std::string text = "Pre-translated " + document + " (" + format + "): " +
                     std::to_string(report.units) + " units, " + std::to_string(report.filled) +
                     " filled, " + std::to_string(report.offered) +
                     " given a candidate only" +
                     (report.adapted ? ", " + std::to_string(report.adapted) +
                                           " with numbers adapted"
                                     : std::string()) +
                     ".\n";
  if (report.cancelled) text += "Cancelled: the units after the last one counted were not read.\n";
  text += "Best hits by band:\n";
  // The total is summed from the bands, not taken from report.units. Units left for being
  // translated, not translatable or without source are in no band, so the total can be below the
  // unit count.
  int64_t units = 0, words = 0;
  for (size_t band = 0; band < kMatchBands; ++band) {
    text += Row(kBandNames[band], report.bands[band].units, report.bands[band].words);
    units += report.bands[band].units;
    words += report.bands[band].words;
  }
  text += Row("total", units, words);
  const std::string reasons =
      Reason(report.translated, "already translated (left as they are)") +
      Reason(report.inlineCodes, "with inline codes (the hit given as a candidate only)") +
      Reason(report.segmented, "segmented (the hit given as a candidate only)") +
      Reason(report.plural, "plural messages (left for the translator)") +
      Reason(report.notTranslatable, "marked not to be translated") +
      Reason(report.emptySource, "without text to translate") +
      Reason(report.unheld, "with characters the TM's encoding cannot hold") +
      Reason(report.documentUnheld,
             "whose hit holds characters the document's charset cannot (left as they are)");
  // The heading is written only when at least one reason line has text.
  if (!reasons.empty()) text += "Not filled:\n" + reasons;
  return text;
}
