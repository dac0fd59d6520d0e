/*
 * Encodes and decodes a TmEntry's entry record on disk: four texts, each a 2-byte length followed
 * by its bytes, then the four 32-bit values x, y, cx and cy. WriteEntry builds the record with
 * AppendText and AppendInt. ReadFrom walks the same layout with ReadText, and a record cut short
 * reports through *needed how many bytes it would take, so a caller can read that much and try
 * again.
 */
#include "engine/tm_entry.h"

#include <cstring>

#include "engine/byte_order.h"
#include "engine/tm_format.h"

namespace {

void AppendText(std::string& record, const std::string& text) {
  // A 65,540-byte text stores prefix 4 and appends only its first 4 bytes, so prefix and bytes
  // agree.
  uint16_t length = static_cast<uint16_t>(text.size());
  uint8_t prefix[2];
  EncodeU16(prefix, length);
  record.append(reinterpret_cast<const char*>(prefix), 2);
  record.append(text, 0, length);
}

void AppendInt(std::string& record, int32_t value) {
  uint8_t bytes[4];
  EncodeI32(bytes, value);
  record.append(reinterpret_cast<const char*>(bytes), 4);
}

// Reads one text at `*position`; false when it is cut short (with *needed
// set) or too long (*needed 0).
bool ReadText(const uint8_t* bytes, size_t available, size_t* position,
              std::string& text, size_t* needed) {
  if (*position + 2 > available) {
    *needed = *position + 2;
    return false;
  }
  const uint16_t length = DecodeU16(bytes + *position);
  // The length is checked before the position advances: no longer read can make such a record
  // whole.
  if (length > kMaxTextLength) {
    *needed = 0;
    return false;
  }
  *position += 2;
  if (*position + length > available) {
    *needed = *position + length;
    return false;
  }
  const char* start = reinterpret_cast<const char*>(bytes + *position);
  const void* zero = std::memchr(start, 0, length);
  // The position still advances by the full stored length, so the later fields stay aligned.
  text.assign(start, zero ? static_cast<const char*>(zero) - start : length);
  *position += length;
  return true;
}

}  // namespace

uint32_t TmEntry::RecordLength() const {
  // 24 counts the four 2-byte length prefixes and the four 4-byte values.
  uint32_t length = 24;
  for (const std::string* text : {&source, &target, &type, &id}) {
    length += static_cast<uint16_t>(text->size());
  }
  return length;
}

void TmEntry::WriteEntry(std::string& record, uint32_t& position) const {
  const size_t start = record.size();
  AppendText(record, source);
  AppendText(record, target);
  AppendText(record, type);
  AppendText(record, id);
  for (int32_t value : {x, y, cx, cy}) AppendInt(record, value);
  position += static_cast<uint32_t>(record.size() - start);
}

bool TmEntry::ReadFrom(const uint8_t* bytes, size_t available, size_t* needed) {
  size_t position = 0;
  for (std::string* text : {&source, &target, &type, &id}) {
    if (!ReadText(bytes, available, &position, *text, needed)) return false;
  }
  if (position + 16 > available) {
    *needed = position + 16;
    return false;
  }
  x = DecodeI32(bytes + position);
  y = DecodeI32(bytes + position + 4);
  cx = DecodeI32(bytes + position + 8);
  cy = DecodeI32(bytes + position + 12);
  return true;
}

bool operator==(const TmEntry& a, const TmEntry& b) {
  return a.source == b.source && a.target == b.target && a.type == b.type &&
         a.id == b.id && a.x == b.x && a.y == b.y && a.cx == b.cx &&
         a.cy == b.cy;
}
