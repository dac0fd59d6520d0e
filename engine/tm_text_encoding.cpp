/*
 * Converts texts between UTF-8 and the encoding a TM's header names: windows-1252, UTF-8, or
 * ISO-8859-1 for any other name. The constructor settles the kind once, and FromUtf8 and ToUtf8
 * each branch on it.
 */
#include "engine/tm_text_encoding.h"

#include "engine/tm_format.h"
#include "engine/utf8.h"
#include "engine/windows1252.h"

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

}  // namespace

// Windows-1252 names are tested before UTF-8 ones, and a name matching neither is read as Latin-1.
TmTextEncoding::TmTextEncoding(const std::string& encodingName)
    : name_(encodingName),
      kind_(IsWindows1252Name(encodingName) ? Kind::kWindows1252
            : IsUtf8EncodingName(encodingName)      ? Kind::kUtf8
                                            : Kind::kLatin1) {}

bool TmTextEncoding::FromUtf8(const std::string& utf8, std::string* bytes,
                              std::string* lacking) const {
  if (kind_ == Kind::kWindows1252) {
    // Windows-1252 has its own converter, which is handed `lacking` directly, so the clearing
    // below is only for the other two kinds.
    return Utf8ToWindows1252Exactly(utf8, bytes, lacking);
  }
  lacking->clear();
  // Well-formed UTF-8 goes into a UTF-8 TM as it is: checked in one pass,
  // copied in one piece.
  if (kind_ == Kind::kUtf8 && IsValidUtf8(utf8)) {
    bytes->assign(utf8);
    return true;
  }
  bytes->clear();
  UnheldCharacters unheld;
  // DecodeUtf8 advances `i` past one character, or past stray bytes with a negative result. For
  // Latin-1, "é" (C3 A9) becomes the single byte E9.
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const int32_t c = DecodeUtf8(utf8, i);
    if (c >= 0 && (kind_ == Kind::kUtf8 || c <= 0xFF)) {
      if (kind_ == Kind::kUtf8) {
        bytes->append(utf8, start, i - start);
      } else {
        *bytes += static_cast<char>(c);
      }
      continue;
    }
    // Every character that cannot be kept is noted here, so `bytes` still holds the others.
    unheld.Note(utf8, start, i, c);
  }
  *lacking = unheld.Named();
  return lacking->empty();
}

std::string TmTextEncoding::ToUtf8(const std::string& bytes) const {
  switch (kind_) {
    case Kind::kWindows1252: {
      std::string out;
      for (char b : bytes) {
        const int32_t c = Windows1252ToUnicode(static_cast<uint8_t>(b));
        // A byte that windows-1252 leaves without a character decodes negative and becomes U+FFFD.
        AppendUtf8(out, c < 0 ? kReplacementCharacter : static_cast<uint32_t>(c));
      }
      return out;
    }
    case Kind::kUtf8: {
      std::string out;
      for (size_t i = 0; i < bytes.size();) {
        const size_t start = i;
        const int32_t c = DecodeUtf8(bytes, i);
        if (c < 0) {
          AppendUtf8(out, kReplacementCharacter);
        } else {
          out.append(bytes, start, i - start);
        }
      }
      return out;
    }
    case Kind::kLatin1: {
      std::string out;
      // Each byte is its own code point: E9 becomes U+00E9, written as C3 A9.
      for (char b : bytes) AppendUtf8(out, static_cast<uint8_t>(b));
      return out;
    }
  }
  return bytes;
}
