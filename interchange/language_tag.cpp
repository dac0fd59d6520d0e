/*
 * Compares language tags in two ways: SameLanguageTag by their characters alone, folding ASCII
 * case and taking "_" for "-", and LanguageMatcher by ICU's reading of language, script and
 * region. Likely subtags are filled in so that a script or region a tag leaves unnamed can still
 * be compared. FitOf answers from a cache keyed by the tag as written and otherwise asks Judge,
 * which tries the cheap character comparison before any ICU parse.
 */
#include "interchange/language_tag.h"

#include <unicode/locid.h>
#include <unicode/localebuilder.h>

#include <utility>

namespace {

char Normal(char c) {
  if (c == '_') return '-';
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

std::string WithHyphens(std::string tag) {
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  return tag;
}

// The tag as ICU reads it; false when it is not well-formed.
bool ParseTag(const std::string& tag, icu::Locale* locale) {
  // An empty tag is refused before ICU is asked.
  if (tag.empty()) return false;
  UErrorCode status = U_ZERO_ERROR;
  icu::LocaleBuilder builder;
  builder.setLanguageTag(WithHyphens(tag));
  *locale = builder.build(status);
  // A tag ICU accepts but that yields no language subtag counts as not well-formed.
  return U_SUCCESS(status) && !locale->isBogus() && locale->getLanguage()[0] != '\0';
}

struct Subtags {
  std::string language, script, region;  // region as named, maybe empty
  std::string likelyScript, likelyRegion;
};

bool Analyse(const std::string& tag, Subtags* subtags) {
  icu::Locale locale;
  if (!ParseTag(tag, &locale)) return false;
  subtags->language = locale.getLanguage();
  subtags->script = locale.getScript();
  subtags->region = locale.getCountry();
  icu::Locale likely(locale);
  UErrorCode status = U_ZERO_ERROR;
  // Likely subtags supply what the tag leaves out: "zh-TW" gains the script Hant, so against
  // "zh-Hans" it fails on script. If ICU cannot add them, the tag's own subtags stand.
  likely.addLikelySubtags(status);
  if (U_FAILURE(status)) likely = locale;
  subtags->likelyScript = likely.getScript();
  subtags->likelyRegion = likely.getCountry();
  return true;
}

}  // namespace

bool SameLanguageTag(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Normal(a[i]) != Normal(b[i])) return false;
  }
  return true;
}

bool IsWellFormedLanguageTag(const std::string& tag) {
  icu::Locale locale;
  return ParseTag(tag, &locale);
}

LanguageMatcher::LanguageMatcher(std::string tmLocale) : tmLocale_(std::move(tmLocale)) {}

LanguageMatcher::Fit LanguageMatcher::FitOf(const std::string& variantTag) {
  const auto known = fits_.find(variantTag);
  if (known != fits_.end()) return known->second;
  const Fit fit = Judge(variantTag);
  // A document names few languages; a hostile one naming thousands is not
  // remembered past a bound.
  if (fits_.size() < 4096) fits_.emplace(variantTag, fit);
  return fit;
}

LanguageMatcher::Fit LanguageMatcher::Judge(const std::string& variantTag) const {
  if (SameLanguageTag(tmLocale_, variantTag)) return kSameTag;
  Subtags tm, variant;
  if (!Analyse(tmLocale_, &tm) || !Analyse(variantTag, &variant)) return kNone;
  if (tm.language != variant.language || tm.likelyScript != variant.likelyScript) {
    return kNone;
  }
  // Two named regions that differ rule the variant out; a region named on one side only is not
  // held against it.
  if (!tm.region.empty() && !variant.region.empty() && tm.region != variant.region) {
    return kNone;
  }
  // E.g. TM "en-US" against variant "en": the likely region of "en" is US, so kSameRegion; against
  // "en-GB" it stops above, as both regions are named and differ.
  return tm.likelyRegion == variant.likelyRegion ? kSameRegion : kRegionUnnamed;
}
