// KeyWordSpan: where one key word stands in the text it was made from.

#ifndef TARVENNA_ENGINE_KEY_WORD_SPAN_H_
#define TARVENNA_ENGINE_KEY_WORD_SPAN_H_

#include <cstdint>

// The bytes [begin, end) of the text, from the word's first letter to its
// last, with whatever the key rules ignore between them: "AT&T" is one
// word over four bytes, "Datei" with a soft hyphen one over seven.
struct KeyWordSpan {
  uint32_t begin = 0;
  uint32_t end = 0;

  uint32_t length() const { return end - begin; }
  bool operator==(const KeyWordSpan& other) const {
    return begin == other.begin && end == other.end;
  }
};

#endif  // TARVENNA_ENGINE_KEY_WORD_SPAN_H_
