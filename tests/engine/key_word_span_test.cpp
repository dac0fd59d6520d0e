// Where each key word stands in its text: the words that come with their
// places must be the key's own words, and each place must hold exactly that
// word, in both encodings and every script.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/source_key.h"

namespace {

std::vector<std::string> SpannedTexts(const std::string& text, KeyRules rules) {
  std::string joined;
  std::vector<KeyWordSpan> spans;
  EXPECT_TRUE(KeyWordsWithSpans(text.c_str(), rules, &joined, &spans)) << text;
  std::vector<std::string> words;
  for (const KeyWordSpan& span : spans) words.push_back(text.substr(span.begin, span.length()));
  return words;
}

using Words = std::vector<std::string>;

struct SpanCase {
  KeyRules rules;
  const char* text;
  Words spanned;
};

TEST(KeyWordSpanTest, EachWordsPlaceInItsText) {
  const SpanCase cases[] = {
      {KeyRules::kBytes, "  Open the FILE, now!", {"Open", "the", "FILE", "now"}},
      {KeyRules::kBytes, "AT&T and &Save&", {"AT&T", "and", "Save"}},
      {KeyRules::kBytes, "x]y 12ab `q} caf\xE9", {"x]y", "ab", "`q}", "caf"}},
      {KeyRules::kBytes, "1234 ... ", {}},
      {KeyRules::kUnicode, "Stra\xC3\x9F" "e STRASSE", {"Stra\xC3\x9F" "e", "STRASSE"}},
      // A decomposed letter, a soft hyphen and a joiner stay inside words.
      {KeyRules::kUnicode, "e\xCC\x81" "cole Da\xC2\xAD" "tei", {"e\xCC\x81" "cole", "Da\xC2\xAD" "tei"}},
      {KeyRules::kUnicode, "Datei\xE2\x80\x8D ok", {"Datei", "ok"}},
      // Scripts without spaces are divided by the dictionary.
      {KeyRules::kUnicode, "\xE6\x88\x91\xE5\x96\x9C\xE6\xAC\xA2\xE7\x8C\xAB",
       {"\xE6\x88\x91", "\xE5\x96\x9C\xE6\xAC\xA2", "\xE7\x8C\xAB"}},
      // Right to left: the places are in the order the bytes are stored.
      {KeyRules::kUnicode, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 2 \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
       {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"}},
      {KeyRules::kUnicode, "\xF0\x9F\x98\x80" "emoji\xF0\x9D\x90\x80" " x", {"emoji\xF0\x9D\x90\x80", "x"}},
  };
  for (const SpanCase& c : cases) {
    EXPECT_EQ(SpannedTexts(c.text, c.rules), c.spanned) << c.text;
  }
}

// A text of pieces that exercise every rule: letters of many scripts,
// capitals that fold, decomposed letters and stray marks, what is ignored,
// digits and punctuation, and the symbols windows-1252 keys keep.
std::string RandomUnicodeText(std::mt19937& random) {
  static const char* const kPieces[] = {
      "a", "B", " ", "&", "]", "}", "`", "1", ",", "\xC3\x9F", "\xC3\xA9", "E\xCC\x81",
      "\xCC\x81", "\xC2\xAD", "\xE2\x80\x8D", "\xE2\x80\x8F", "\xD7\xA9", "\xD8\xB3",
      "\xE6\x88\x91", "\xE5\x96\x9C\xE6\xAC\xA2", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA",
      "\xE3\x81\x8B", "\xF0\x9F\x98\x80", "\xF0\x9D\x90\x80", "\xE1\xBA\x9E", "\xEF\xAC\x81",
      "\xE1\x84\x80\xE1\x85\xA1", "\xCE\xA3"};
  std::string text;
  for (unsigned n = random() % 12; n > 0; --n) text += kPieces[random() % std::size(kPieces)];
  return text;
}

std::string RandomBytesText(std::mt19937& random) {
  std::string text;
  for (unsigned n = random() % 16; n > 0; --n) {
    text.push_back(static_cast<char>(1 + random() % 255));
  }
  return text;
}

// The words with places are the key's words; each place, keyed alone,
// gives its word and nothing else; places follow each other.
void ExpectSpansHoldTheirWords(const std::string& text, KeyRules rules) {
  std::string keyWords, joined;
  std::vector<KeyWordSpan> spans;
  ASSERT_TRUE(JoinedKeyWords(text.c_str(), rules, &keyWords));
  ASSERT_TRUE(KeyWordsWithSpans(text.c_str(), rules, &joined, &spans));
  ASSERT_EQ(joined, keyWords) << text;
  size_t from = 0;
  uint32_t previousEnd = 0;
  for (const KeyWordSpan& span : spans) {
    ASSERT_LE(previousEnd, span.begin) << text;
    ASSERT_LT(span.begin, span.end) << text;
    ASSERT_LE(span.end, text.size()) << text;
    previousEnd = span.end;
    const size_t blank = joined.find(' ', from);
    const std::string word = joined.substr(from, blank == std::string::npos ? std::string::npos
                                                                            : blank - from);
    from = blank == std::string::npos ? joined.size() : blank + 1;
    std::string alone;
    ASSERT_TRUE(JoinedKeyWords(text.substr(span.begin, span.length()).c_str(), rules, &alone));
    // A word the dictionary parts from its neighbours may part otherwise
    // alone; it must still hold the same letters.
    std::string withoutBlanks = alone;
    withoutBlanks.erase(std::remove(withoutBlanks.begin(), withoutBlanks.end(), ' '),
                        withoutBlanks.end());
    EXPECT_EQ(withoutBlanks, word) << text;
  }
  EXPECT_EQ(from >= joined.size(), true) << text;
}

TEST(KeyWordSpanTest, ThePlacesHoldTheKeysOwnWords) {
  std::mt19937 random(21);
  for (int i = 0; i < 3000; ++i) {
    ExpectSpansHoldTheirWords(RandomUnicodeText(random), KeyRules::kUnicode);
    ExpectSpansHoldTheirWords(RandomBytesText(random), KeyRules::kBytes);
  }
}

TEST(KeyWordSpanTest, AUtf8TextThatIsNotWellFormedHasNoWords) {
  std::string joined = "x";
  std::vector<KeyWordSpan> spans(1);
  EXPECT_FALSE(KeyWordsWithSpans("ab\xC3", KeyRules::kUnicode, &joined, &spans));
  EXPECT_TRUE(spans.empty());
}

}  // namespace
