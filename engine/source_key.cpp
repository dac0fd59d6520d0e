#include "engine/source_key.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/tm_format.h"
#include "engine/unicode_key_words.h"

namespace {

enum class ByteClass : uint8_t { kSeparator, kWord, kIgnored };

constexpr ByteClass ClassOf(uint8_t b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return ByteClass::kWord;
  if (b == ']' || b == '`' || b == '}') return ByteClass::kWord;
  if (b == '&') return ByteClass::kIgnored;
  return ByteClass::kSeparator;
}

// Every byte's class and the byte a word keeps for it, looked up rather
// than worked out: keys are made for every entry added.
struct ByteTable {
  ByteClass classes[256] = {};
  char kept[256] = {};

  constexpr ByteTable() {
    for (int b = 0; b < 256; ++b) {
      classes[b] = ClassOf(static_cast<uint8_t>(b));
      kept[b] = static_cast<char>(b >= 'A' && b <= 'Z' ? b + 0x20 : b);
    }
  }
};
constexpr ByteTable kBytes;

// Grows the span of the word a word byte at `at` belongs to, or starts the
// span of a new word.
void NoteWordByte(uint32_t at, bool startsWord, std::vector<KeyWordSpan>& spans) {
  if (startsWord) {
    spans.push_back(KeyWordSpan{at, at + 1});
  } else {
    spans.back().end = at + 1;
  }
}

// The words of `text` by the byte rules, joined by single blanks; where
// each stands in the text too, when `spans` is given.
std::string ByteKeyWords(const char* text, std::vector<KeyWordSpan>* spans = nullptr) {
  // A separator only takes effect once the next word byte arrives, so
  // leading and trailing separators and runs of them leave no trace.
  // The words take no more room than the text.
  std::string joined(std::strlen(text), '\0');
  size_t length = 0;
  bool pendingSeparator = false;
  const uint8_t* const start = reinterpret_cast<const uint8_t*>(text);
  for (const uint8_t* p = start; *p; ++p) {
    switch (kBytes.classes[*p]) {
      case ByteClass::kWord:
        if (spans) NoteWordByte(static_cast<uint32_t>(p - start), length == 0 || pendingSeparator, *spans);
        if (pendingSeparator) {
          joined[length++] = ' ';
          pendingSeparator = false;
        }
        joined[length++] = kBytes.kept[*p];
        break;
      case ByteClass::kIgnored:
        break;
      case ByteClass::kSeparator:
        if (length != 0) pendingSeparator = true;
        break;
    }
  }
  joined.resize(length);
  return joined;
}

// Lays out words joined by single blanks as a key.
bool LayOutKey(const std::string& joined, uint8_t** keyBuffer, uint32_t* keyLength) {
  const uint32_t n = static_cast<uint32_t>(joined.size());
  if (n == 0) {
    *keyLength = 0;
    return true;
  }
  *keyLength = n + 6;
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(n + 6));
  *keyBuffer = buffer;
  if (buffer == nullptr) return false;

  // The entry offset's four bytes, the words each ended by a NUL where the
  // blank between two stood, and the closing NUL pair.
  std::memset(buffer, 0, 4);
  const char* words = joined.data();
  for (uint32_t i = 0; i < n; ++i) {
    buffer[4 + i] = words[i] == ' ' ? 0 : static_cast<uint8_t>(words[i]);
  }
  buffer[n + 4] = buffer[n + 5] = 0;
  return true;
}

}  // namespace

KeyRules KeyRulesFor(const std::string& encodingName) {
  return IsUtf8EncodingName(encodingName) ? KeyRules::kUnicode : KeyRules::kBytes;
}

bool JoinedKeyWords(const char* text, KeyRules rules, std::string* joined) {
  if (rules == KeyRules::kBytes) {
    *joined = ByteKeyWords(text);
    return true;
  }
  joined->clear();
  return UnicodeKeyWords(text, joined);
}

bool KeyWordsWithSpans(const char* text, KeyRules rules, std::string* joined,
                       std::vector<KeyWordSpan>* spans) {
  spans->clear();
  if (rules == KeyRules::kBytes) {
    *joined = ByteKeyWords(text, spans);
    return true;
  }
  joined->clear();
  return UnicodeKeyWordsWithSpans(text, joined, spans);
}

bool BuildSourceKey(const char* text, uint8_t** keyBuffer, uint32_t* keyLength) {
  return LayOutKey(ByteKeyWords(text), keyBuffer, keyLength);
}

SourceKey::SourceKey(const char* text, KeyRules rules) {
  if (rules == KeyRules::kBytes) {
    built_ = BuildSourceKey(text, &buffer_, &length_);
  } else {
    std::string joined;
    textInvalid_ = !UnicodeKeyWords(text, &joined);
    built_ = !textInvalid_ && LayOutKey(joined, &buffer_, &length_);
  }
  if (!built_) length_ = 0;
}

SourceKey::~SourceKey() { std::free(buffer_); }

std::string SourceKey::JoinedWords() const {
  KeyRecord record;
  if (empty() || !ParseKeyRecord(buffer_, length_, 0, &record)) return std::string();
  return record.JoinedWords();
}

std::vector<KeyWord> SourceKey::Words() const {
  std::vector<KeyWord> words;
  if (empty()) return words;
  KeyRecord record;
  if (ParseKeyRecord(buffer_, length_, 0, &record)) record.AppendWords(words);
  return words;
}
