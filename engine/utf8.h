// UTF-8, the encoding of every text this program takes from or gives to
// the world (command lines, files, the screen): strict decoding, so that a
// malformed sequence is never mistaken for a character.

#ifndef TARVENNA_ENGINE_UTF8_H_
#define TARVENNA_ENGINE_UTF8_H_

#include <cstdint>
#include <string>
#include <vector>

// Appends character `c` (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, uint32_t c);

// Decodes the character at `i`, advancing `i` past it; -1 for a malformed
// sequence (overlong, a surrogate, beyond U+10FFFF or cut short), of which
// one byte is consumed.
int32_t DecodeUtf8(const std::string& s, size_t& i);

// Whether `bytes` is well-formed UTF-8 (what DecodeUtf8 reads whole).
bool IsValidUtf8(const char* bytes, size_t length);
inline bool IsValidUtf8(const std::string& bytes) {
  return IsValidUtf8(bytes.data(), bytes.size());
}

// How many of the `length` bytes at `bytes` are ASCII before the first
// that is not: most texts are mostly ASCII, and these are read eight at a
// time.
size_t AsciiPrefixLength(const char* bytes, size_t length);

// The bytes of `bytes` that begin no UTF-8 character, named as
// UnheldCharacters names them ("\xE9 \xFF"); empty for valid UTF-8.
std::string MalformedUtf8Bytes(const std::string& bytes);

// The characters of a UTF-8 text that an encoding cannot hold, as a
// refusal names them: each once, in the order met, separated by spaces;
// a byte that is no UTF-8 as "\xNN".
class UnheldCharacters {
 public:
  // Notes the character DecodeUtf8 read from utf8[start, end) as `c`.
  void Note(const std::string& utf8, size_t start, size_t end, int32_t c);
  const std::string& Named() const { return named_; }

 private:
  std::vector<std::string> listed_;
  std::string named_;
};

#endif  // TARVENNA_ENGINE_UTF8_H_
