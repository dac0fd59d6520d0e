/*
 * Runs pre-translation one unit at a time. Pretranslate builds a Pretranslator, which walks the
 * document's units in order and sorts each one into a skip reason or a score band. For units at or
 * above the threshold it asks the document to Fill or Offer the best TM hit. Lookups go through a
 * cache keyed by the query in the TM's encoding. Text crosses encodings twice: the unit's source
 * goes into the TM's encoding for the query, and the hit comes back to UTF-8 before the document
 * checks whether it can hold it.
 */
#include "documents/pretranslation.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/number_adaptation.h"
#include "engine/source_key.h"
#include "engine/tm_text_encoding.h"

namespace {

// Below this, a hit counts in no band worth quoting.
constexpr int32_t kLowestBand = 75;

class Pretranslator {
 public:
  // Holds references to all three arguments, so they must outlive Run; Pretranslate builds and
  // runs it within one call.
  Pretranslator(TranslationMemory& tm, TranslatableDocument& document,
                const PretranslationOptions& options)
      : tm_(tm),
        document_(document),
        options_(options),
        encoding_(tm.Info().encoding) {}

  PretranslationReport Run() {
    const std::vector<DocumentUnit>& units = document_.units();
    report_.units = static_cast<int64_t>(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
      Translate(i, units[i]);
      // Progress is called after each unit with the count done, for example (3, 10) after the
      // third of ten. Returning false there stops the run with three units handled, while
      // report_.units still counts all ten.
      if (options_.progress && !options_.progress(i + 1, units.size())) {
        report_.cancelled = true;
        break;
      }
    }
    return report_;
  }

 private:
  void Translate(size_t index, const DocumentUnit& unit) {
    switch (unit.skip) {
      case UnitSkip::kNotTranslatable: ++report_.notTranslatable; return;
      case UnitSkip::kEmptySource: ++report_.emptySource; return;
      default: break;
    }
    // Translated units are left before any lookup, so they appear in no band.
    if (unit.translated && !options_.overwrite) {
      ++report_.translated;
      return;
    }
    // Plural units are still looked up and banded; the threshold check further down keeps them
    // from being filled.
    if (unit.skip == UnitSkip::kPlural) ++report_.plural;
    std::string query;
    std::string lacking;
    // A source the TM's encoding cannot hold is never queried and is counted in kBelow.
    if (!encoding_.FromUtf8(unit.source, &query, &lacking)) {
      ++report_.unheld;
      Count(MatchBand::kBelow, unit);
      return;
    }
    UnitFill fill;
    if (!BestHit(query, &fill)) {
      Count(MatchBand::kBelow, unit);
      return;
    }
    // The band is counted before the threshold check. With a threshold of 90, an 80 % hit is
    // counted in 75-84 % and not filled.
    Count(BandOf(fill.percent), unit);
    if (fill.percent < options_.threshold || unit.skip == UnitSkip::kPlural) return;
    // A placeholder mismatch still fills; it only forces the review flag. This changes the local
    // copy, not the cached answer.
    if (unit.formatString && PlaceholdersOf(fill.target) != PlaceholdersOf(unit.source)) {
      fill.needsReview = true;
    }
    // Fill and Offer may write all three texts (the target, plus the hit beside it as a
    // candidate). A hit failing any one of them is dropped whole, but it stays counted in its
    // band.
    if (!document_.CanHold(fill.target) || !document_.CanHold(fill.hitSource) ||
        !document_.CanHold(fill.storedTarget)) {
      ++report_.documentUnheld;
      return;
    }
    if (fill.adapted) ++report_.adapted;
    // Units OffersCandidate picks get the hit as a candidate only. Inline-code units are counted
    // in inlineCodes and any other such unit in segmented.
    if (OffersCandidate(unit.skip)) {
      ++(unit.skip == UnitSkip::kInlineCodes ? report_.inlineCodes : report_.segmented);
      ++report_.offered;
      document_.Offer(index, fill);
      return;
    }
    ++report_.filled;
    document_.Fill(index, fill);
  }

  // The best hit at the lowest threshold that is filled or counted. A text
  // the document repeats (software strings often do) is looked up once.
  bool BestHit(const std::string& query, UnitFill* fill) {
    // Misses are cached as nullopt too, so a repeated text with no hit is not queried again.
    const auto known = answered_.find(query);
    if (known != answered_.end()) {
      if (known->second) *fill = *known->second;
      return known->second.has_value();
    }
    const bool found = QueryBestHit(query, fill);
    answered_.emplace(query, found ? std::optional<UnitFill>(*fill) : std::nullopt);
    return found;
  }

  bool QueryBestHit(const std::string& query, UnitFill* fill) {
    QueryOptions options;
    // The query goes down to 75 even when the threshold is higher, so hits below the threshold
    // still land in their band. With exactOnly, only 100 % hits come back.
    options.threshold = options_.exactOnly ? 100 : std::min(options_.threshold, kLowestBand);
    options.maxHits = 1;
    const std::vector<TmHit> hits = tm_.Query(query, options);
    TmEntry entry;
    // With maxHits 1 there is at most one hit. If the TM cannot return its entry, the unit counts
    // as having none.
    for (const TmHit& hit : hits) {
      if (!tm_.Get(hit.id, &entry)) continue;
      // The stored source and target are kept beside the adapted target, for formats that record
      // the hit as a candidate.
      const AdaptedTarget adapted = AdaptTarget(query, entry.source, entry.target);
      fill->percent = hit.percent;
      fill->hitSource = encoding_.ToUtf8(entry.source);
      fill->storedTarget = encoding_.ToUtf8(entry.target);
      fill->target = encoding_.ToUtf8(adapted.target);
      fill->adapted = adapted.adaptation == Adaptation::kAdapted;
      fill->needsReview = hit.percent < 100 || options_.reviewExact || fill->adapted;
      return true;
    }
    return false;
  }

  // Words are counted alike whatever the TM's encoding: as a UTF-8 TM's
  // keys divide them, scripts without spaces by a dictionary.
  void Count(MatchBand band, const DocumentUnit& unit) {
    std::string words;
    // The joined words are separated by single spaces, so their count is spaces plus one: "a b c"
    // gives 3. An empty result adds a unit with no words.
    JoinedKeyWords(unit.source.c_str(), KeyRules::kUnicode, &words);
    PretranslationReport::Band& counted = report_.bands[static_cast<size_t>(band)];
    ++counted.units;
    if (!words.empty()) counted.words += 1 + std::count(words.begin(), words.end(), ' ');
  }

  TranslationMemory& tm_;
  TranslatableDocument& document_;
  const PretranslationOptions& options_;
  TmTextEncoding encoding_;
  PretranslationReport report_;
  std::unordered_map<std::string, std::optional<UnitFill>> answered_;  // by query
};

}  // namespace

// Scores above 100 also fall in k100. For example, 94 gives k85To94 and 74 gives kBelow.
MatchBand BandOf(int32_t percent) {
  if (percent >= 100) return MatchBand::k100;
  if (percent >= 95) return MatchBand::k95To99;
  if (percent >= 85) return MatchBand::k85To94;
  if (percent >= kLowestBand) return MatchBand::k75To84;
  return MatchBand::kBelow;
}

PretranslationReport Pretranslate(TranslationMemory& tm, TranslatableDocument& document,
                                  const PretranslationOptions& options) {
  return Pretranslator(tm, document, options).Run();
}
