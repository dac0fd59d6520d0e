/*
 * Maps single windows-1252 bytes to Unicode and back, and converts whole texts both ways. Both
 * directions read the one kHighControls table, and the text conversions decode UTF-8 through
 * DecodeUtf8. Utf8ToWindows1252Exactly reports what it cannot hold through UnheldCharacters, while
 * the two plain conversions put "?" in its place.
 */
#include "engine/windows1252.h"

#include "engine/utf8.h"

namespace {

// 0x80 to 0x9F; 0 marks an undefined byte.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

int32_t Windows1252ToUnicode(uint8_t byte) {
  // Bytes outside 0x80..0x9F equal their Latin-1 code points.
  if (byte < 0x80 || byte > 0x9F) return byte;
  const uint16_t c = kHighControls[byte - 0x80];
  return c ? c : -1;
}

int32_t UnicodeToWindows1252(uint32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<int32_t>(character);
  }
  for (int i = 0; i < 32; ++i) {
    // The reverse lookup scans the 32 entries: U+20AC is entry 0 and gives 0x80. A C1 control such
    // as U+0081 is in no entry and gives -1.
    if (kHighControls[i] != 0 && kHighControls[i] == character) return 0x80 + i;
  }
  return -1;
}

void ReplaceUndefinedWindows1252(std::string& bytes) {
  for (char& c : bytes) {
    if (Windows1252ToUnicode(static_cast<uint8_t>(c)) < 0) c = '?';
  }
}

bool IsWindows1252Name(const std::string& encodingName) {
  static const char kName[] = "windows-1252";
  // Only ASCII A-Z are lowered, and the lengths must match, so "Windows-1252" matches but
  // "windows1252" does not.
  if (encodingName.size() != sizeof kName - 1) return false;
  for (size_t i = 0; i < encodingName.size(); ++i) {
    char c = encodingName[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    if (c != kName[i]) return false;
  }
  return true;
}

bool Utf8ToWindows1252Exactly(const std::string& utf8, std::string* out,
                              std::string* lacking) {
  out->clear();
  lacking->clear();
  UnheldCharacters unheld;
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const int32_t c = DecodeUtf8(utf8, i);
    const int32_t b = c < 0 ? -1 : UnicodeToWindows1252(static_cast<uint32_t>(c));
    if (b >= 0) {
      *out += static_cast<char>(b);
      continue;
    }
    // c is -1 for a malformed byte, which Note shows as "\xNN"; out still keeps every character
    // that did convert.
    unheld.Note(utf8, start, i, c);
  }
  *lacking = unheld.Named();
  return lacking->empty();
}

std::string Windows1252ToUtf8(const std::string& bytes) {
  std::string out;
  // This is a lower bound, since bytes 0x80 and above take two or three UTF-8 bytes.
  out.reserve(bytes.size());
  for (char b : bytes) {
    const int32_t c = Windows1252ToUnicode(static_cast<uint8_t>(b));
    AppendUtf8(out, c < 0 ? '?' : static_cast<uint32_t>(c));
  }
  return out;
}

std::string Utf8ToWindows1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const int32_t c = DecodeUtf8(utf8, i);
    const int32_t b = c < 0 ? -1 : UnicodeToWindows1252(static_cast<uint32_t>(c));
    // A malformed sequence gives one "?" for each byte DecodeUtf8 consumes.
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}
