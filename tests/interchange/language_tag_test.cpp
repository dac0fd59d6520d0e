// Language tags: which are well-formed, and which TMX variant languages
// serve a TM's locale.

#include <gtest/gtest.h>

#include "interchange/language_tag.h"

namespace {

TEST(LanguageTagTest, WellFormedTags) {
  for (const char* tag : {"EN", "en-US", "EN_US", "ZH-HANS", "sr-Latn-RS", "es-419",
                          "de-CH-1996", "en-US-x-twain", "fil"}) {
    EXPECT_TRUE(IsWellFormedLanguageTag(tag)) << tag;
  }
  for (const char* tag : {"", "en us", "en--us", "-en", "en-", "\xC3\xA9s-\xC3\xA9s",
                          "toolongsubtag", "e", "1234"}) {
    EXPECT_FALSE(IsWellFormedLanguageTag(tag)) << tag;
  }
}

TEST(LanguageTagTest, WhatServesATmsLocale) {
  using Fit = LanguageMatcher::Fit;
  const struct {
    const char* tm;
    const char* variant;
    Fit fit;
  } cases[] = {
      {"EN-US", "en_us", Fit::kSameTag},
      {"EN-US", "en", Fit::kSameRegion},       // English is American unless said
      {"PT-PT", "pt", Fit::kRegionUnnamed},    // and Portuguese Brazilian
      {"EN", "en-GB", Fit::kRegionUnnamed},
      {"EN", "en-US", Fit::kSameRegion},
      {"EN-US", "en-GB", Fit::kNone},
      {"ZH-HANS", "zh-CN", Fit::kSameRegion},  // China writes Simplified
      {"ZH-HANS", "zh-TW", Fit::kNone},        // Taiwan Traditional
      {"ZH-TW", "zh-Hant", Fit::kSameRegion},
      {"SR-LATN", "sr-RS", Fit::kNone},        // Serbian in Cyrillic unless said
      {"SR", "sr-Cyrl-RS", Fit::kSameRegion},
      {"DE", "fr", Fit::kNone},
      {"DE", "", Fit::kNone},
  };
  for (const auto& c : cases) {
    LanguageMatcher matcher(c.tm);
    EXPECT_EQ(matcher.FitOf(c.variant), c.fit) << c.tm << " / " << c.variant;
    EXPECT_EQ(matcher.FitOf(c.variant), c.fit) << "asked again";
  }
}

}  // namespace
