/*
 * Byte-level helpers for putting TM text into XML 1.0. EscapeXml rebuilds a text byte by byte. The
 * other helpers find, name or replace what XML cannot carry, either as raw bytes in the TM's
 * encoding or as decoded UTF-8.
 */
#include "interchange/escape_xml.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/utf8.h"

const char* EscapeXml(std::string& text, bool quotes, bool c1) {
  std::string out;
  // An eighth extra leaves room for a few escapes without the string having to grow.
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b == '&') {
      out += "&amp;";
    } else if (b == '<') {
      out += "&lt;";
    } else if (b == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']') {
      out += "&gt;";  // "]]>" may not appear in content
    } else if (quotes && b == '"') {
      out += "&quot;";
    } else if (quotes && b == '\'') {
      out += "&apos;";
    } else if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
      out += '?';  // no XML 1.0 document may hold these, escaped or not
    } else if (c1 && b >= 0x80 && b <= 0x9F) {
      out += '?';
    } else {
      out += static_cast<char>(b);
    }
  }
  text.swap(out);
  return text.c_str();
}

void ReplaceXmlForbiddenCharacters(std::string& utf8) {
  for (size_t at = utf8.find("\xEF\xBF"); at != std::string::npos;
       at = utf8.find("\xEF\xBF", at + 1)) {
    // EF BF followed by BE or BF is U+FFFE or U+FFFF; the three bytes become one "?", and the next
    // search starts just past it.
    if (at + 2 < utf8.size() && (utf8[at + 2] == '\xBE' || utf8[at + 2] == '\xBF')) {
      utf8.replace(at, 3, "?");
    }
  }
}

bool HoldsCharactersXmlCannotCarry(const std::string& text, bool utf8,
                                   bool windows1252) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return true;
    if (windows1252 && (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)) {
      return true;
    }
    // Masking the low bit accepts both BE and BF, so either noncharacter matches without decoding.
    if (utf8 && b == 0xEF && i + 2 < text.size() &&
        static_cast<uint8_t>(text[i + 1]) == 0xBF &&
        (static_cast<uint8_t>(text[i + 2]) & 0xFE) == 0xBE) {
      return true;
    }
  }
  return false;
}

bool IsXmlEncodingName(const std::string& name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are refused before isalnum sees them, so "UTF-8" passes and any non-ASCII
    // name fails.
    if (u >= 0x80 || !(std::isalnum(u) || c == '.' || c == '_' || c == '-')) return false;
  }
  return true;
}

std::string CharactersXmlCannotCarry(const std::string& utf8) {
  std::string named;
  std::vector<int32_t> seen;
  for (size_t i = 0; i < utf8.size();) {
    const int32_t c = DecodeUtf8(utf8, i);
    const bool forbidden = (c >= 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
                           c == 0xFFFE || c == 0xFFFF;
    // A character already named is skipped: U+0001 three times, then U+FFFF, gives "U+0001
    // U+FFFF".
    if (!forbidden || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    if (!named.empty()) named += ' ';
    named += name;
  }
  return named;
}
