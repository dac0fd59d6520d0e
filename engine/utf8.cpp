/*
 * Strict UTF-8 encoding and decoding, and naming the bytes or characters a text cannot keep.
 * DecodeUtf8 consumes a single byte of any malformed sequence, so a loop over a string always
 * advances. IsValidUtf8 applies the same rules without building code points, and skips ASCII runs
 * through AsciiPrefixLength. MalformedUtf8Bytes and the windows-1252 conversions pass what they
 * cannot read to UnheldCharacters, which gathers each shown form once, in the order met.
 */
#include "engine/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The caller keeps c at most U+10FFFF, and the range alone picks the length: U+00E9 gives
// 0xC0|0x03 = C3, then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Needs i < s.size(). On failure i has already moved one byte past the lead and j is never stored
// back, so exactly one byte is consumed.
int32_t DecodeUtf8(const std::string& s, size_t& i) {
  const uint8_t lead = static_cast<uint8_t>(s[i++]);
  if (lead < 0x80) return lead;
  int extra;
  uint32_t c;
  // C0 and C1 are left out because any character they begin is overlong; F5 and above would start
  // values past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return -1;
  }
  size_t j = i;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= s.size() || (static_cast<uint8_t>(s[j]) & 0xC0) != 0x80) return -1;
    c = (c << 6) | (static_cast<uint8_t>(s[j]) & 0x3F);
  }
  // Indexed by the count of continuation bytes: E0 80 80 decodes to 0, which is below 0x800, and
  // is rejected as overlong.
  const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return -1;
  }
  i = j;
  return static_cast<int32_t>(c);
}

size_t AsciiPrefixLength(const char* bytes, size_t length) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = 0;
  // memcpy reads eight bytes whatever their alignment. On a non-ASCII byte the loop stops at the
  // start of that group, and the byte loop below finds the exact position: 0xE9 at offset 5 of 10
  // bytes gives 5.
  for (uint64_t eight; i + 8 <= length; i += 8) {
    std::memcpy(&eight, bytes + i, 8);
    if ((eight & kHighBits) != 0) break;
  }
  while (i < length && static_cast<uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

// The same rules as DecodeUtf8, without decoding: the second byte's range
// rules out the overlong forms, the surrogates and what lies beyond
// U+10FFFF.
bool IsValidUtf8(const char* bytes, size_t length) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
  const uint8_t* const end = p + length;
  auto continues = [](uint8_t b) { return (b & 0xC0) == 0x80; };
  while (p < end) {
    const uint8_t lead = *p;
    if (lead < 0x80) {
      // A blank between two words of another script is one byte of ASCII:
      // only a longer run is worth skipping a word at a time.
      ++p;
      if (p < end && *p < 0x80) {
        p += AsciiPrefixLength(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
      }
      continue;
    }
    const size_t left = static_cast<size_t>(end - p);
    if (lead >= 0xC2 && lead <= 0xDF) {
      if (left < 2 || !continues(p[1])) return false;
      p += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (left < 3 || !continues(p[1]) || !continues(p[2])) return false;
      // E0 with a second byte below A0 would be overlong, and ED above 9F would be a surrogate.
      // Likewise F0 below 90 lies under U+10000, and F4 above 8F lies past U+10FFFF.
      if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F)) return false;
      p += 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      if (left < 4 || !continues(p[1]) || !continues(p[2]) || !continues(p[3])) return false;
      if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F)) return false;
      p += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::string MalformedUtf8Bytes(const std::string& bytes) {
  UnheldCharacters malformed;
  for (size_t i = 0; i < bytes.size();) {
    const size_t start = i;
    // A bad lead consumes only itself, so each continuation byte after it is tested, and noted, on
    // its own.
    if (DecodeUtf8(bytes, i) < 0) malformed.Note(bytes, start, i, -1);
  }
  return malformed.Named();
}

void UnheldCharacters::Note(const std::string& utf8, size_t start, size_t end,
                            int32_t c) {
  std::string shown;
  if (c < 0) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<uint8_t>(utf8[start]));
    shown = hex;
  } else {
    shown = utf8.substr(start, end - start);
  }
  // A linear search of listed_ keeps each shown form once, so three stray 0xFF bytes are named
  // "\xFF" a single time.
  if (std::find(listed_.begin(), listed_.end(), shown) != listed_.end()) return;
  listed_.push_back(shown);
  if (!named_.empty()) named_ += ' ';
  named_ += shown;
}
