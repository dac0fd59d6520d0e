// Source keys of UTF-8 TMs: the letters of every script make words, one
// form per word whatever the case or normalization, and a dictionary
// divides the scripts written without spaces.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/source_key.h"
#include "engine/unicode_key_words.h"

namespace {

std::vector<std::string> UnicodeWords(const std::string& text) {
  const SourceKey key(text.c_str(), KeyRules::kUnicode);
  EXPECT_TRUE(key.built()) << text;
  std::vector<std::string> words;
  for (const KeyWord& word : key.Words()) {
    words.emplace_back(reinterpret_cast<const char*>(word.bytes), word.length);
  }
  return words;
}

struct UnicodeCase {
  const char* what;
  std::string text;
  std::vector<std::string> words;
};

TEST(UnicodeKeyTest, LettersOfEveryScriptMakeWords) {
  const UnicodeCase cases[] = {
      {"ASCII, as in windows-1252 TMs", "Save &As... R2-D2 don't AT&T",
       {"save", "as", "r", "d", "don", "t", "att"}},
      {"Polish", "Zażółć gęślą jaźń", {"zażółć", "gęślą", "jaźń"}},
      {"Russian, upper case", "ОТКРЫТЬ Файл", {"открыть", "файл"}},
      {"Greek, final sigma folds", "ΣΟΦΟΣ σοφος", {"σοφοσ", "σοφοσ"}},
      {"German sharp s folds to ss", "Straße STRASSE", {"strasse", "strasse"}},
      {"Arabic", "افتح الملف", {"افتح", "الملف"}},
      {"Hebrew", "פתח קובץ", {"פתח", "קובץ"}},
      {"Hindi, marks stay with their letters", "फ़ाइल खोलें", {"फ़ाइल", "खोलें"}},
      {"digits, symbols and punctuation separate", "Schritt 1 von 3 · €5 💾 «fin»",
       {"schritt", "von", "fin"}},
      {"a mark after no letter is left out", "a \xCC\x81" "b", {"a", "b"}},
      {"format characters divide nothing", "Silben\xC2\xAD" "trennung \xE2\x80\x8F" "abc",
       {"silbentrennung", "abc"}},
      {"an accelerator inside a word", "Da&tei \xC3\x96&ffnen", {"datei", "öffnen"}},
      {"Chinese by dictionary", "打开文件", {"打开", "文件"}},
      {"Japanese by dictionary", "ファイルを開く", {"ファイル", "を", "開く"}},
      {"Thai by dictionary", "เปิดไฟล์", {"เปิด", "ไฟล์"}},
      {"nothing but separators", "123 !!! \xE2\x80\x94", {}},
  };
  for (const UnicodeCase& c : cases) {
    EXPECT_EQ(UnicodeWords(c.text), c.words) << c.what;
  }
}

// An ASCII text keys alike in a TM of either encoding, so that it is found,
// or refused for want of words, alike: windows-1252 keeps "]", "}" and "`"
// in its words.
TEST(UnicodeKeyTest, AsciiKeysAsInWindows1252) {
  for (const char* text : {"[0001]", "x[1] {a} `b`", "Save &As... R2-D2", "2009",
                           "02/02/2009", "100%", "Press [OK] or x]"}) {
    const SourceKey windows1252(text, KeyRules::kBytes);
    std::vector<std::string> expected;
    for (const KeyWord& word : windows1252.Words()) {
      expected.emplace_back(reinterpret_cast<const char*>(word.bytes), word.length);
    }
    EXPECT_EQ(UnicodeWords(text), expected) << text;
  }
  EXPECT_EQ(UnicodeWords("[\xC3\x89t\xC3\xA9] x]"),
            (std::vector<std::string>{"\xC3\xA9t\xC3\xA9]", "x]"}));
  EXPECT_EQ(UnicodeWords("[\xE6\x89\x93\xE5\xBC\x80] x]"),
            (std::vector<std::string>{"\xE6\x89\x93\xE5\xBC\x80]", "x]"}));
}

TEST(UnicodeKeyTest, CaseAndNormalizationVariantsGiveOneKey) {
  const std::pair<std::string, std::string> variants[] = {
      {"Caf\xC3\xA9", "cafe\xCC\x81"},           // composed, decomposed
      {"\xC3\x85ngstr\xC3\xB6m", "A\xCC\x8Angstro\xCC\x88m"},
      {"STRASSE", "stra\xC3\x9F" "e"},
      {"\xE1\xBA\x9E", "ss"},                    // capital sharp s
      {"\xEF\xAC\x81le", "FILE"},                // the ligature fi
  };
  for (const auto& [a, b] : variants) {
    EXPECT_EQ(UnicodeWords(a), UnicodeWords(b)) << a << " / " << b;
  }
}

// Most texts are read straight from their UTF-8, or as ASCII, without the
// library's UTF-16 form: every key stored must be the one the library
// makes, word for word and span for span. Texts made of pieces that take
// each way, and that stop the quick ways (marks, characters to compose or
// leave out, folds that change a word's length, scripts divided by a
// dictionary), side by side.
TEST(UnicodeKeyTest, QuickReadingsMakeTheLibrarysWordsAndSpans) {
  const char* const pieces[] = {
      "Open", "FILE", " ", ", ", "&", "]", "x`", "42", "\t",
      "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "stra\xC3\x9F" "e", "\xC2\xB5m",
      "\xC2\xAA", "\xC2\xAD", "\xC2\xA0", "\xC5\x92uvre", "\xE2\x80\x99", "\xE2\x82\xAC",
      "\xC3\x97", "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1\xCF\x82",
      "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xC4\xB0stanbul",
      "\xEF\xAC\x80", "\xE1\xBA\x9E", "e\xCC\x81", "\xCC\x81", "a\xCC\xA3\xCC\x81",
      "\xE2\x84\xAB", "\xE2\x84\xA6", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
      "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xE0\xA4\x95\xE0\xA4\xBF",
      "\xE0\xA4\x95\xE0\xA4\xBC", "\xE0\xA4\xBF", "\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6",
      "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
      "\xE2\x80\x8D", "\xF0\x9F\x98\x80", "\xF0\x90\x90\x80", "\xEA\xB0\x80",
  };
  std::mt19937 random(20261213);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> count(1, 8);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = count(random); n > 0; --n) text += pieces[piece(random)];
    std::string quick, reference;
    std::vector<KeyWordSpan> quickSpans, referenceSpans;
    ASSERT_TRUE(UnicodeKeyWordsWithSpans(text.c_str(), &quick, &quickSpans)) << text;
    ASSERT_TRUE(UnicodeKeyWordsThroughLibrary(text.c_str(), &reference, &referenceSpans))
        << text;
    ASSERT_EQ(quick, reference) << text;
    ASSERT_EQ(quickSpans.size(), referenceSpans.size()) << text;
    for (size_t w = 0; w < quickSpans.size(); ++w) {
      ASSERT_EQ(quickSpans[w].begin, referenceSpans[w].begin) << text << " word " << w;
      ASSERT_EQ(quickSpans[w].end, referenceSpans[w].end) << text << " word " << w;
    }
  }
}

TEST(UnicodeKeyTest, IllFormedUtf8MakesNoKey) {
  for (const std::string text :
       {"\xC3", "ab\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
    const SourceKey key(text.c_str(), KeyRules::kUnicode);
    EXPECT_FALSE(key.built()) << text;
    EXPECT_TRUE(key.textInvalid()) << text;
    EXPECT_TRUE(key.empty()) << text;
  }
}

TEST(UnicodeKeyTest, OnlyUtf8TmsTakeTheUnicodeRules) {
  EXPECT_EQ(KeyRulesFor("UTF-8"), KeyRules::kUnicode);
  EXPECT_EQ(KeyRulesFor("utf8"), KeyRules::kUnicode);
  EXPECT_EQ(KeyRulesFor("windows-1252"), KeyRules::kBytes);
  EXPECT_EQ(KeyRulesFor("iso-8859-1"), KeyRules::kBytes);
  EXPECT_EQ(KeyRulesFor(""), KeyRules::kBytes);
  // By the byte rules, bytes from 0x80 up still separate words.
  const SourceKey bytes("caf\xC3\xA9 cr\xC3\xA8me");
  EXPECT_EQ(bytes.JoinedWords(), "caf cr me");
}

}  // namespace
