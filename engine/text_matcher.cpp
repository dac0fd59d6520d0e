/*
 * Turns a TextCondition into a matcher that decides whether one TM text meets it, in one of three
 * ways: by the words of its key, by a phrase, or by an ICU regular expression. Make checks the
 * condition (well-formed UTF-8 for a UTF-8 TM, no NUL) and picks the matcher. Texts are decoded
 * from UTF-8 or windows-1252, as the TM's encoding says, before any Unicode folding or regex work.
 * The words and phrase matchers also fill required_ with words taken from the condition.
 */
#include "engine/text_matcher.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>

#include "engine/source_key.h"
#include "engine/unicode_key_words.h"
#include "engine/windows1252.h"

namespace {

Status Invalid(const std::string& why) {
  return Status::Error(Status::Code::kInvalidArgument, why);
}

// A text of the TM as Unicode; what cannot be decoded becomes U+FFFD.
icu::UnicodeString Decode(const std::string& bytes, bool utf8) {
  if (utf8) return icu::UnicodeString::fromUTF8(bytes);
  icu::UnicodeString text;
  for (unsigned char byte : bytes) {
    // A negative result is a byte with no character in windows-1252; it becomes U+FFFD like any
    // other undecodable byte.
    const int32_t c = Windows1252ToUnicode(byte);
    text.append(static_cast<UChar32>(c < 0 ? 0xFFFD : c));
  }
  return text;
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

// Ends a word by the rules of every TM, whatever its encoding or script.
bool SeparatesWords(char c) { return c != '\0' && std::strchr(" \t\r\n,;:!?()\"/", c); }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The words of ASCII letters that `phrase` surrounds with separators on
// both sides, lower-cased as keys hold them.
std::vector<std::string> EnclosedAsciiWords(const std::string& phrase) {
  std::vector<std::string> words;
  size_t i = 0;
  // Only a word with a separator on both sides is kept, because a word at either end of the phrase
  // may be part of a longer word in the text. For example, "the cat, a" keeps only "cat": "the"
  // starts the phrase, and "a" ends it.
  while (i < phrase.size()) {
    if (!IsAsciiLetter(phrase[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < phrase.size() && IsAsciiLetter(phrase[end])) ++end;
    if (i > 0 && SeparatesWords(phrase[i - 1]) && end < phrase.size() &&
        SeparatesWords(phrase[end])) {
      std::string word = phrase.substr(i, end - i);
      std::transform(word.begin(), word.end(), word.begin(), AsciiLower);
      words.push_back(word);
    }
    i = end;
  }
  return words;
}

class WordsMatcher : public TextMatcher {
 public:
  WordsMatcher(std::vector<std::string> words, KeyRules rules) : rules_(rules) {
    required_ = std::move(words);
  }

  // Matches when every required word is among the words of the text's key. A text whose key cannot
  // be built has no words, so it never matches.
  bool Matches(const std::string& text) override {
    const SourceKey key(text.c_str(), rules_);
    const std::vector<KeyWord> held = key.Words();
    return std::all_of(required_.begin(), required_.end(), [&](const std::string& word) {
      return std::any_of(held.begin(), held.end(), [&](const KeyWord& w) {
        return w.length == word.size() && std::memcmp(w.bytes, word.data(), w.length) == 0;
      });
    });
  }

 private:
  KeyRules rules_;
};

class PhraseMatcher : public TextMatcher {
 public:
  PhraseMatcher(const std::string& phrase, bool matchCase, bool utf8)
      : phrase_(phrase), matchCase_(matchCase), utf8_(utf8), asciiPhrase_(IsAscii(phrase)) {
    required_ = EnclosedAsciiWords(phrase);
    // The full Unicode fold serves the general path; an ASCII phrase is also lower-cased in place
    // for the byte-by-byte path below.
    if (!matchCase_) {
      folded_ = Decode(phrase, utf8).foldCase();
      if (asciiPhrase_) std::transform(phrase_.begin(), phrase_.end(), phrase_.begin(), AsciiLower);
    }
  }

  bool Matches(const std::string& text) override {
    // Case-sensitive search compares raw bytes and decodes nothing.
    if (matchCase_) return text.find(phrase_) != std::string::npos;
    // ASCII folds to ASCII, letter by letter: no need for the whole of
    // Unicode's folding.
    if (asciiPhrase_ && IsAscii(text)) {
      // Only the text's bytes are lowered here, because phrase_ was lowered when the matcher was
      // made.
      return std::search(text.begin(), text.end(), phrase_.begin(), phrase_.end(),
                         [](char a, char b) { return AsciiLower(a) == b; }) != text.end();
    }
    return Decode(text, utf8_).foldCase().indexOf(folded_) >= 0;
  }

 private:
  std::string phrase_;
  bool matchCase_;
  bool utf8_;
  bool asciiPhrase_;
  icu::UnicodeString folded_;
};

class RegexMatcher : public TextMatcher {
 public:
  RegexMatcher(std::unique_ptr<icu::RegexPattern> pattern,
               std::unique_ptr<icu::RegexMatcher> matcher, bool utf8)
      : pattern_(std::move(pattern)), matcher_(std::move(matcher)), utf8_(utf8) {
    // An expression that backtracks without end gives up on a text rather
    // than hang the program.
    UErrorCode status = U_ZERO_ERROR;
    matcher_->setTimeLimit(kStepLimit, status);
  }

  bool Matches(const std::string& text) override {
    // The matcher keeps a reference to the text it searches.
    text_ = Decode(text, utf8_);
    matcher_->reset(text_);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher_->find(0, status);
    // A time-out or other failure counts as no match for this text, and failure_ keeps the reason
    // given by the last failure.
    if (U_FAILURE(status)) {
      failure_ = Invalid(status == U_REGEX_TIME_OUT
                             ? "The regular expression takes too long on a text"
                             : std::string("The regular expression failed (") +
                                   u_errorName(status) + ")");
    }
    return U_SUCCESS(status) && found;
  }

 private:
  // Roughly a second of the match engine's steps, per text.
  static constexpr int32_t kStepLimit = 1000;

  // Declared before matcher_, so it is destroyed after matcher_, which it must outlive.
  std::unique_ptr<icu::RegexPattern> pattern_;  // the matcher's
  std::unique_ptr<icu::RegexMatcher> matcher_;
  bool utf8_;
  icu::UnicodeString text_;
};

Status MakeRegex(const TextCondition& condition, bool utf8,
                 std::unique_ptr<TextMatcher>* matcher) {
  UParseError where{};
  UErrorCode status = U_ZERO_ERROR;
  const uint32_t flags = condition.matchCase ? 0 : UREGEX_CASE_INSENSITIVE;
  std::unique_ptr<icu::RegexPattern> pattern(
      icu::RegexPattern::compile(Decode(condition.text, utf8), flags, where, status));
  std::unique_ptr<icu::RegexMatcher> regex;
  if (U_SUCCESS(status)) regex.reset(pattern->matcher(status));
  if (U_FAILURE(status) || !regex) {
    // where.offset counts from 0, so adding 1 gives the character position as people count it.
    return Invalid("Not a valid regular expression: " + std::string(u_errorName(status)) +
                   " at character " + std::to_string(where.offset + 1));
  }
  matcher->reset(new RegexMatcher(std::move(pattern), std::move(regex), utf8));
  return Status::Ok();
}

}  // namespace

Status TextMatcher::Make(const TextCondition& condition, const std::string& encodingName,
                         std::unique_ptr<TextMatcher>* matcher) {
  const KeyRules rules = KeyRulesFor(encodingName);
  const bool utf8 = rules == KeyRules::kUnicode;
  // Checked first, because decoding and the Unicode key rules both need well-formed input.
  if (utf8 && !IsWellFormedUtf8(condition.text.c_str())) {
    return Invalid("The text to look for is not UTF-8");
  }
  // The key and the UTF-8 check read c_str(), which stops at the first NUL, so a NUL would
  // silently cut off the rest of the text.
  if (condition.text.find('\0') != std::string::npos) {
    return Invalid("The text to look for holds a NUL character");
  }
  switch (condition.match) {
    case TextMatch::kWords: {
      const SourceKey key(condition.text.c_str(), rules);
      // With the UTF-8 check already passed, this fails only when the key's buffer could not be
      // allocated.
      if (!key.built()) return Invalid("The text to look for cannot be divided into words");
      std::vector<std::string> words;
      for (const KeyWord& word : key.Words()) {
        words.emplace_back(reinterpret_cast<const char*>(word.bytes), word.length);
      }
      if (!words.empty()) {
        matcher->reset(new WordsMatcher(std::move(words), rules));
        return Status::Ok();
      }
      // Digits or punctuation only: looked for as they are.
      matcher->reset(new PhraseMatcher(condition.text, false, utf8));
      return Status::Ok();
    }
    case TextMatch::kPhrase:
      matcher->reset(new PhraseMatcher(condition.text, condition.matchCase, utf8));
      return Status::Ok();
    case TextMatch::kRegex: return MakeRegex(condition, utf8, matcher);
  }
  // Reached only for a match value outside the enum's named cases.
  return Invalid("Unknown kind of match");
}
