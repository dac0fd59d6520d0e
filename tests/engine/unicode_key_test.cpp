// Source keys of UTF-8 TMs: the letters of every script make words, one
// form per word whatever the case or normalization, and a dictionary
// divides the scripts written without spaces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/source_key.h"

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
