// Language tags as TMX files and TM headers write them: "EN-US", "en-us"
// and "en_US" all name English of the United States.

#ifndef TARVENNA_INTERCHANGE_LANGUAGE_TAG_H_
#define TARVENNA_INTERCHANGE_LANGUAGE_TAG_H_

#include <string>

// Whether two tags are the same, letter case and "-" against "_" aside.
bool SameLanguageTag(const std::string& a, const std::string& b);

// The language alone: "en" of "en-US"; the tag itself when it has no more.
std::string PrimaryLanguage(const std::string& tag);

#endif  // TARVENNA_INTERCHANGE_LANGUAGE_TAG_H_
