// SourceKey: the normalised word list that all text comparisons work on.
//
// Keys are stored in TM files and compared with keys built later, so the
// rules that make them are part of the file format and must never change.
// A TM's encoding chooses its rules. In a windows-1252 TM (and any TM not in
// UTF-8) they work on bytes:
//
//   word byte  A-Z (lower-cased by adding 0x20), a-z, ] ` }
//   ignored    &   (neither ends a word nor starts one: "AT&T" gives "att")
//   separator  every other byte: controls, blanks, digits, other
//              punctuation, and every byte from 0x80 up
//
// A UTF-8 TM takes the letters of every script (unicode_key_words.h).
//
// The key comes out laid out as a KeyRecord whose entry offset is still
// zero: 4 zero bytes, the words in text order each followed by a NUL, and a
// closing NUL. A text without words has the empty key (length 0).

#ifndef TARVENNA_ENGINE_SOURCE_KEY_H_
#define TARVENNA_ENGINE_SOURCE_KEY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engine/key_record.h"
#include "engine/key_word_span.h"

enum class KeyRules {
  kBytes,    // windows-1252 and every other 8-bit encoding
  kUnicode,  // UTF-8
};

// The rules of a TM whose header names `encodingName`.
KeyRules KeyRulesFor(const std::string& encodingName);

// Builds the key of the NUL-terminated `text` by the byte rules. On success sets *keyLength
// and, unless the key is empty, hands a malloc'd buffer of that many bytes
// to *keyBuffer, which the caller frees. False only when that buffer could
// not be allocated (*keyBuffer is then null).
bool BuildSourceKey(const char* text, uint8_t** keyBuffer,
                    uint32_t* keyLength);

// The words a key of the NUL-terminated `text` holds, joined by single
// blanks, without laying the key out: for walks that key many texts only
// to look at their words. False for a text the Unicode rules cannot read.
bool JoinedKeyWords(const char* text, KeyRules rules, std::string* joined);

// JoinedKeyWords, and where each word stands in `text`: the words are the
// very ones the key holds, one span each, in text order. For explaining a
// score word by word; keys never need it.
bool KeyWordsWithSpans(const char* text, KeyRules rules, std::string* joined,
                       std::vector<KeyWordSpan>* spans);

// Owns the key of one text for the length of a scope.
class SourceKey {
 public:
  explicit SourceKey(const char* text, KeyRules rules = KeyRules::kBytes);
  ~SourceKey();
  SourceKey(const SourceKey&) = delete;
  SourceKey& operator=(const SourceKey&) = delete;

  // False when the key could not be made: out of memory, or (by the
  // Unicode rules) a text that is not well-formed UTF-8.
  bool built() const { return built_; }
  bool textInvalid() const { return textInvalid_; }
  bool empty() const { return length_ == 0; }
  const uint8_t* data() const { return buffer_; }
  uint8_t* data() { return buffer_; }
  uint32_t length() const { return length_; }

  // The key's words, or nothing for an empty key.
  std::vector<KeyWord> Words() const;
  // The words joined by single blanks, as people read them.
  std::string JoinedWords() const;
  // The bytes between the entry offset slot and the closing NUL.
  const uint8_t* WordBytes() const { return buffer_ + 4; }
  uint32_t WordBytesLength() const { return length_ ? length_ - 5 : 0; }

 private:
  uint8_t* buffer_ = nullptr;
  uint32_t length_ = 0;
  bool built_ = false;
  bool textInvalid_ = false;
};

#endif  // TARVENNA_ENGINE_SOURCE_KEY_H_
