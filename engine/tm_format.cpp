#include "engine/tm_format.h"

#include <cstddef>
#include <cstring>

#include "engine/byte_order.h"

namespace {

void EncodeField(const std::string& text, uint8_t* field, size_t width) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

// A field reads up to its first zero byte, or whole when it holds none.
std::string DecodeField(const uint8_t* field, size_t width) {
  const void* zero = std::memchr(field, 0, width);
  size_t length = zero ? static_cast<const uint8_t*>(zero) - field : width;
  return std::string(reinterpret_cast<const char*>(field), length);
}

}  // namespace

namespace {

// The parts behind the encoding name, each a 0x01 byte, two letters and
// what they carry.
constexpr char kLongLocalesMark[] = "\x01TG";
constexpr char kDeadBytesMark[] = "\x01" "DB";
constexpr size_t kMarkSize = 3;

bool FitsField(const std::string& locale) { return locale.size() <= kLocaleFieldSize; }

// What an older version shows of a long tag: its leading subtags that fit
// in 5 characters, or its first 5 characters.
std::string FieldTextOf(const std::string& locale) {
  if (FitsField(locale)) return locale;
  size_t end = locale.find_first_of("-_");
  if (end == std::string::npos || end > kLocaleFieldSize - 1) {
    return locale.substr(0, kLocaleFieldSize - 1);
  }
  for (size_t next = locale.find_first_of("-_", end + 1);
       next != std::string::npos && next <= kLocaleFieldSize - 1;
       next = locale.find_first_of("-_", next + 1)) {
    end = next;
  }
  return locale.substr(0, end);
}

// The part that carries the long locales; empty when both fit their fields.
std::string LongLocalesPart(const TmHeader& header) {
  if (FitsField(header.sourceLocale) && FitsField(header.targetLocale)) return {};
  std::string part(kLongLocalesMark, kMarkSize);
  for (const std::string* locale : {&header.sourceLocale, &header.targetLocale}) {
    if (!FitsField(*locale)) part += *locale;
    part += '\0';
  }
  return part;
}

// The part that carries the dead bytes and the compactions; empty when
// there are neither.
std::string DeadBytesPart(const TmHeader& header) {
  if (header.deadBytes == 0 && header.compactions == 0) return {};
  std::string part(kDeadBytesMark, kMarkSize);
  uint8_t bytes[8];
  EncodeU32(bytes, header.deadBytes);
  EncodeU32(bytes + 4, header.compactions);
  part.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return part;
}

bool RoomFor(const std::string& encodingName, size_t partsSize) {
  return encodingName.size() + 1 + partsSize <= kEncodingFieldSize &&
         encodingName.find('\0') == std::string::npos;
}

// The parts behind the encoding name's terminator, as far as they are ours.
void DecodeParts(const uint8_t* field, TmHeader* header) {
  const uint8_t* end = field + kEncodingFieldSize;
  const uint8_t* p = static_cast<const uint8_t*>(std::memchr(field, 0, kEncodingFieldSize));
  if (!p) return;
  ++p;
  while (end - p >= static_cast<ptrdiff_t>(kMarkSize) && p[0] == 0x01) {
    if (std::memcmp(p, kLongLocalesMark, kMarkSize) == 0) {
      const uint8_t* q = p + kMarkSize;
      std::string tags[2];
      for (std::string& tag : tags) {
        const void* zero = std::memchr(q, 0, static_cast<size_t>(end - q));
        if (!zero) return;  // not ours after all: the fields stand
        tag.assign(reinterpret_cast<const char*>(q), static_cast<const uint8_t*>(zero) - q);
        q = static_cast<const uint8_t*>(zero) + 1;
      }
      if (!tags[0].empty()) header->sourceLocale = tags[0];
      if (!tags[1].empty()) header->targetLocale = tags[1];
      p = q;
    } else if (std::memcmp(p, kDeadBytesMark, kMarkSize) == 0 && end - p >= 11) {
      header->deadBytes = DecodeU32(p + kMarkSize);
      header->compactions = DecodeU32(p + kMarkSize + 4);
      p += kMarkSize + 8;
    } else {
      return;
    }
  }
}

}  // namespace

void EncodeTmHeader(const TmHeader& header, uint8_t out[kTmHeaderSize]) {
  std::memcpy(out, kTmMagic, sizeof kTmMagic);
  const std::string locales = LongLocalesPart(header);
  const bool whole = !locales.empty() && RoomFor(header.encodingName, locales.size());
  // The dead bytes are a count to decide when to compact, never needed to
  // read the TM: they give way to the locales where both do not fit.
  std::string parts = whole ? locales : std::string();
  const std::string dead = DeadBytesPart(header);
  if (!dead.empty() && RoomFor(header.encodingName, parts.size() + dead.size())) {
    parts += dead;
  }
  EncodeField(whole ? FieldTextOf(header.sourceLocale) : header.sourceLocale, out + 8,
              kLocaleFieldSize);
  EncodeField(whole ? FieldTextOf(header.targetLocale) : header.targetLocale, out + 14,
              kLocaleFieldSize);
  EncodeField(header.encodingName, out + 20, kEncodingFieldSize);
  if (!parts.empty() && RoomFor(header.encodingName, parts.size())) {
    std::memcpy(out + 20 + header.encodingName.size() + 1, parts.data(), parts.size());
  }
  EncodeI32(out + 70, header.entryCount);
  EncodeU32(out + 74, header.indexOffset);
  EncodeU32(out + 78, header.indexSize);
}

bool HeaderHoldsWhole(const std::string& sourceLocale, const std::string& targetLocale,
                      const std::string& encodingName) {
  TmHeader header;
  header.sourceLocale = sourceLocale;
  header.targetLocale = targetLocale;
  header.encodingName = encodingName;
  const std::string part = LongLocalesPart(header);
  return encodingName.size() <= kEncodingFieldSize &&
         (part.empty() || RoomFor(encodingName, part.size())) &&
         sourceLocale.find('\0') == std::string::npos &&
         targetLocale.find('\0') == std::string::npos;
}

bool DecodeTmHeader(const uint8_t in[kTmHeaderSize], TmHeader* header) {
  if (std::memcmp(in, kTmMagic, sizeof kTmMagic) != 0) return false;
  header->sourceLocale = DecodeField(in + 8, kLocaleFieldSize);
  header->targetLocale = DecodeField(in + 14, kLocaleFieldSize);
  header->encodingName = DecodeField(in + 20, kEncodingFieldSize);
  header->deadBytes = 0;
  header->compactions = 0;
  DecodeParts(in + 20, header);
  header->entryCount = DecodeI32(in + 70);
  header->indexOffset = DecodeU32(in + 74);
  header->indexSize = DecodeU32(in + 78);
  return true;
}

bool SameTm(const TmHeader& a, const TmHeader& b) {
  return a.sourceLocale == b.sourceLocale && a.targetLocale == b.targetLocale &&
         a.encodingName == b.encodingName;
}

bool IsUtf8EncodingName(const std::string& encodingName) {
  std::string lower = encodingName;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return lower == "utf-8" || lower == "utf8";
}
