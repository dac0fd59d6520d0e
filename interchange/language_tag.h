// Language tags: a TM's locales and the languages of TMX variants, as BCP
// 47 (RFC 5646) defines them. Tools write them in any case, some with "_"
// for "-" ("EN-US", "en-us", "en_US" name one language), and as long as a
// language needs ("zh-Hans", "sr-Latn-RS", "es-419").

#ifndef TARVENNA_INTERCHANGE_LANGUAGE_TAG_H_
#define TARVENNA_INTERCHANGE_LANGUAGE_TAG_H_

#include <string>
#include <unordered_map>

// Whether two tags are the same, letter case and "-" against "_" aside.
bool SameLanguageTag(const std::string& a, const std::string& b);

// Whether `tag` is a well-formed BCP 47 language tag ("_" taken for "-"):
// what a new TM's locales must be, so that every TMX reader takes them.
bool IsWellFormedLanguageTag(const std::string& tag);

// How well the language of a TMX variant serves a TM's locale, as BCP 47
// lookup and filtering judge it, with the scripts a language is written in
// made explicit ("zh-CN" is Chinese in Simplified script, "sr-RS" Serbian
// in Cyrillic): the same tag is best; then the same language, script and
// region; then the same language and script where one of the two names no
// region or they differ only in the region one of them implies. Another
// language, another script, or two regions named and different, do not
// serve. Asked for many variants of one document, so answers are kept.
class LanguageMatcher {
 public:
  enum Fit { kNone = 0, kRegionUnnamed = 2, kSameRegion = 3, kSameTag = 4 };

  explicit LanguageMatcher(std::string tmLocale);
  Fit FitOf(const std::string& variantTag);

 private:
  struct Parts;
  Fit Judge(const std::string& variantTag) const;

  std::string tmLocale_;
  std::unordered_map<std::string, Fit> fits_;
};

#endif  // TARVENNA_INTERCHANGE_LANGUAGE_TAG_H_
