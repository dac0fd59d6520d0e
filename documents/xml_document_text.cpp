/*
 * Tells writers that splice into an XML document's bytes how those bytes are laid out. It reads
 * the stored document one code unit at a time (two bytes for UTF-16, one otherwise), so every
 * offset taken or returned is a byte offset. It decides whether UTF-8 markup can go in unchanged
 * and which line end the document uses, and it finds places inside a start tag.
 */
#include "documents/xml_document_text.h"

#include <cctype>

#include "engine/utf8.h"

namespace {

// Lowers ASCII letters only, so "UTF-8" and "utf-8" compare equal.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Writes one 16-bit unit in the document's byte order.
void AppendUtf16(std::string& out, uint32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
  out.push_back(bigEndian ? high : low);
  out.push_back(bigEndian ? low : high);
}

}  // namespace

XmlDocumentText::XmlDocumentText(const std::string& bytes, XmlInput::Form form,
                                 const std::string& declaredEncoding)
    : bytes_(bytes), form_(form) {
  const std::string name = Lower(declaredEncoding);
  // Markup can go in unchanged as UTF-8 when the stream found a Unicode form, or when the
  // declaration names none or names UTF-8 or UTF-16. Any other declared 8-bit encoding has Encode
  // fall back to ASCII and character references.
  utf8_ = form != XmlInput::Form::kBytes || name.empty() || name == "utf-8" || name == "utf8" ||
          name == "utf-16" || name == "utf-16le" || name == "utf-16be";
  // The first LF decides: a CR just before it means CR LF. A document with no LF at all uses LF.
  for (uint64_t at = 0; at + UnitBytes() <= bytes_.size(); at += UnitBytes()) {
    if (UnitAt(at) != '\n') continue;
    crlf_ = at >= UnitBytes() && UnitAt(at - UnitBytes()) == '\r';
    break;
  }
}

bool XmlDocumentText::Writable() const {
  return form_ != XmlInput::Form::kUtf32Le && form_ != XmlInput::Form::kUtf32Be;
}

size_t XmlDocumentText::UnitBytes() const {
  return form_ == XmlInput::Form::kUtf16Le || form_ == XmlInput::Form::kUtf16Be ? 2 : 1;
}

uint32_t XmlDocumentText::UnitAt(uint64_t offset) const {
  const auto byte = [this](uint64_t at) { return static_cast<uint8_t>(bytes_[at]); };
  switch (form_) {
    case XmlInput::Form::kUtf16Le: return byte(offset) | (byte(offset + 1) << 8);
    case XmlInput::Form::kUtf16Be: return (byte(offset) << 8) | byte(offset + 1);
    default: return byte(offset);
  }
}

// In "\n  <source>" the offset of "<" gives "  ", and in "<unit><source>" it gives nothing,
// because ">" is not a blank. At the document's start the blanks from offset 0 are returned.
std::string XmlDocumentText::IndentBefore(uint64_t offset) const {
  const size_t unit = UnitBytes();
  uint64_t start = offset;
  while (start >= unit) {
    const uint32_t c = UnitAt(start - unit);
    if (c == '\n') break;
    if (c != ' ' && c != '\t') return std::string();
    start -= unit;
  }
  return bytes_.substr(start, offset - start);
}

std::string XmlDocumentText::Encode(const std::string& utf8Markup) const {
  const bool wide = UnitBytes() == 2;
  // UTF-8 markup for a one-byte UTF-8 document is returned unchanged; bytes that do not decode
  // become U+FFFD otherwise.
  if (!wide && utf8_) return utf8Markup;
  std::string out;
  for (size_t i = 0; i < utf8Markup.size();) {
    const int32_t decoded = DecodeUtf8(utf8Markup, i);
    const uint32_t c = decoded < 0 ? 0xFFFD : static_cast<uint32_t>(decoded);
    if (!wide) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        // For example U+00E9 becomes "&#233;".
        out += "&#" + std::to_string(c) + ";";
      }
    } else if (c >= 0x10000) {
      const bool big = form_ == XmlInput::Form::kUtf16Be;
      // Characters above U+FFFF become a surrogate pair. For U+1F600, 0xF600 >> 10 = 0x3D gives
      // 0xD83D and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
      AppendUtf16(out, 0xD800 + ((c - 0x10000) >> 10), big);
      AppendUtf16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), big);
    } else {
      AppendUtf16(out, c, form_ == XmlInput::Form::kUtf16Be);
    }
  }
  return out;
}

// Character i stands for the unit at offset + i * UnitBytes(), which is why FindAttributeValue and
// AttributesEnd multiply by UnitBytes().
std::string XmlDocumentText::AsciiUnits(uint64_t offset, uint64_t length) const {
  std::string units;
  for (uint64_t at = offset; at + UnitBytes() <= offset + length; at += UnitBytes()) {
    const uint32_t c = UnitAt(at);
    units.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return units;
}

bool XmlDocumentText::FindAttributeValue(uint64_t offset, uint64_t length, const std::string& name,
                                         uint64_t* valueOffset, uint64_t* valueLength) const {
  const std::string tag = AsciiUnits(offset, length);
  // Attributes follow the element's name, each after white space; a value
  // is quoted, and holds no quote of its own kind.
  size_t at = tag.find_first_of(" \t\r\n");
  while (at != std::string::npos && at < tag.size()) {
    at = tag.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) return false;
    const size_t equals = tag.find('=', at);
    if (equals == std::string::npos) return false;
    std::string attribute = tag.substr(at, equals - at);
    attribute.erase(attribute.find_last_not_of(" \t\r\n") + 1);
    const size_t open = tag.find_first_of("\"'", equals);
    if (open == std::string::npos) return false;
    const size_t close = tag.find(tag[open], open + 1);
    if (close == std::string::npos) return false;
    // Names are compared as written, so "state" does not match "xlf:state".
    if (attribute == name) {
      *valueOffset = offset + (open + 1) * UnitBytes();
      *valueLength = (close - open - 1) * UnitBytes();
      return true;
    }
    at = close + 1;
  }
  return false;
}

uint64_t XmlDocumentText::AttributesEnd(uint64_t offset, uint64_t length) const {
  const std::string tag = AsciiUnits(offset, length);
  // In <segment id="1"/>, end moves back from ">" past "/", and any blanks before it, to just
  // after the closing quote.
  size_t end = tag.size() - 1;  // its ">"
  if (end > 0 && tag[end - 1] == '/') --end;
  while (end > 0 && (tag[end - 1] == ' ' || tag[end - 1] == '\t' || tag[end - 1] == '\r' ||
                     tag[end - 1] == '\n')) {
    --end;
  }
  return offset + end * UnitBytes();
}
