// Real sentences of seven languages (tests/data/languages, taken from the
// system's translation catalogs) in a UTF-8 TM whose source is that
// language: each is found again at 100 % by itself, at the score of one
// word less after one of its words is changed, and at 99 % when only its
// letter case or its normalization differs, as a case variant scores in a
// windows-1252 TM.

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/source_key.h"
#include "tests/engine/tm_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs ReadPairs(const std::string& language) {
  std::ifstream in(std::string(TARVENNA_TEST_DATA_DIR) + "/languages/" + language + ".txt");
  Pairs pairs;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return pairs;
}

std::vector<std::string> KeyWords(const std::string& text) {
  std::vector<std::string> words;
  const SourceKey key(text.c_str(), KeyRules::kUnicode);
  for (const KeyWord& word : key.Words()) {
    words.emplace_back(reinterpret_cast<const char*>(word.bytes), word.length);
  }
  return words;
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  return text.toUTF8String(out);
}

class LanguagesTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    pairs_ = ReadPairs(GetParam());
    ASSERT_GE(pairs_.size(), 20u) << GetParam();
    path_ = dir_.File("lang.vrx");
    ASSERT_EQ(store_.Open(path_.c_str(), false, "XX-XX", "EN-US", "UTF-8"),
              OpenResult::kOpened);
    for (const auto& [source, target] : pairs_) {
      ASSERT_EQ(store_.AddEntry(source.c_str(), target.c_str(), "", "", -1, -1, -1, -1),
                AddOutcome::kAdded)
          << source;
    }
    store_.SetThreshold(1);
  }

  // The percent at which `query` finds the entry whose source is `source`;
  // 0 when it does not.
  int32_t PercentFor(const std::string& query, const std::string& source) {
    store_.Query(query.c_str());
    TmEntry entry;
    for (int32_t percent = store_.FirstResult(entry, nullptr); percent != 0;
         percent = store_.NextResult(entry, nullptr)) {
      if (entry.source == source) return percent;
    }
    return 0;
  }

  ScratchDir dir_;
  std::string path_;
  TmStore store_;
  Pairs pairs_;
};

TEST_P(LanguagesTest, EachSentenceIsFoundByItself) {
  for (const auto& [source, target] : pairs_) {
    EXPECT_EQ(PercentFor(source, source), 100) << source;
  }
}

// The text with one of its key words, as it stands in the text, replaced
// by a word of another script, such that every other word stays as it was
// (a dictionary may divide a text anew around a change); empty when no
// word can be.
std::string WithOneWordChanged(const std::string& source,
                               const std::vector<std::string>& words) {
  for (size_t k = 0; k < words.size(); ++k) {
    const size_t i = (words.size() / 2 + k) % words.size();  // middle out
    std::vector<std::string> expected = words;
    expected[i] = "zork";
    for (size_t at = source.find(words[i]); at != std::string::npos;
         at = source.find(words[i], at + 1)) {
      const std::string query =
          source.substr(0, at) + " Zork " + source.substr(at + words[i].size());
      if (KeyWords(query) == expected) return query;
    }
  }
  return std::string();
}

TEST_P(LanguagesTest, OneWordChangedScoresOneWordLess) {
  int changed = 0;
  for (const auto& [source, target] : pairs_) {
    const std::vector<std::string> words = KeyWords(source);
    if (words.size() < 3) continue;
    const std::string query = WithOneWordChanged(source, words);
    if (query.empty()) continue;
    // Both have n words, n - 1 of them in common: 2(n - 1) / 2n.
    const size_t n = words.size();
    const float score = static_cast<float>(static_cast<double>(n - 1) / n);
    EXPECT_EQ(PercentFor(query, source), static_cast<int32_t>(score * 100.0)) << query;
    ++changed;
  }
  EXPECT_GE(changed, 12) << GetParam();
}

TEST_P(LanguagesTest, CaseAndNormalizationVariantsScore99) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  int variants = 0;
  for (const auto& [source, target] : pairs_) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(source);
    icu::UnicodeString upper = text;
    for (const std::string& variant :
         {Utf8(upper.toUpper()), Utf8(nfd->normalize(text, status))}) {
      if (variant == source) continue;
      EXPECT_EQ(PercentFor(variant, source), 99) << variant;
      ++variants;
    }
  }
  EXPECT_GE(variants, 5) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Catalogs, LanguagesTest,
                         testing::Values("pl", "ru", "el", "ar", "ja", "zh_CN", "th"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
