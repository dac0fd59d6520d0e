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
    switch (ClassOf(*p)) {
      case ByteClass::kWord:
        if (spans) NoteWordByte(static_cast<uint32_t>(p - start), length == 0 || pendingSeparator, *spans);
        if (pendingSeparator) {
          joined[length++] = ' ';
          pendingSeparator = false;
        }
        joined[length++] = static_cast<char>((*p >= 'A' && *p <= 'Z') ? *p + 0x20 : *p);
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

  std::memset(buffer, 0, n + 6);
  std::memcpy(buffer + 4, joined.data(), n);
  for (uint32_t i = 4; i < n + 4; ++i) {
    if (buffer[i] == ' ') buffer[i] = 0;
  }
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
