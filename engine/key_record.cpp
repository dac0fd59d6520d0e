#include "engine/key_record.h"

#include <cstring>

#include "engine/byte_order.h"

namespace {

// A mask of the zero bytes of `v`: 0x80 in each lane that holds 0.
inline uint64_t ZeroLanes(uint64_t v) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((v & kLow7) + kLow7) | v | kLow7);
}

// The number of the lowest lane set in a non-zero lane mask.
inline int LowestLane(uint64_t lanes) {
#if defined(__GNUC__)
  return __builtin_ctzll(lanes) / 8;
#else
  int lane = 0;
  while ((lanes & (0x80ull << (8 * lane))) == 0) ++lane;
  return lane;
#endif
}

// The closing NUL of the record whose words start at `wordsStart`: the NUL
// where a word would begin, which is the first NUL there, or else the second
// of the first two NULs in a row. `size` when the block ends first. Eight
// bytes at a time, since a TM's whole index is walked when it opens.
uint32_t ClosingNul(const uint8_t* block, uint32_t size, uint32_t wordsStart) {
  if (wordsStart >= size || block[wordsStart] == 0) return wordsStart;
  uint32_t p = wordsStart;
  bool previousZero = false;  // the byte before p
  for (; size - p >= 8; p += 8) {
    uint64_t v;
    std::memcpy(&v, block + p, 8);
    const uint64_t zeros = ZeroLanes(v);
    if (zeros == 0) {
      previousZero = false;
      continue;
    }
    // Lane i and lane i + 1 both zero (little-endian lanes), or lane 0 zero
    // after a zero that ended the chunk before.
    uint64_t pairs = zeros & (zeros >> 8);
    if (previousZero && (zeros & 0x80)) return p;
    if (pairs != 0) return p + static_cast<uint32_t>(LowestLane(pairs)) + 1;
    previousZero = (zeros >> 56) != 0;
  }
  for (; p < size; ++p) {
    if (block[p] == 0) {
      if (previousZero) return p;
      previousZero = true;
    } else {
      previousZero = false;
    }
  }
  return size;
}

}  // namespace

bool ParseKeyRecord(const uint8_t* block, uint32_t size, uint32_t start,
                    KeyRecord* record) {
  if (start >= size || size - start < 5) return false;
  const uint32_t wordsStart = start + 4;
  const uint32_t p = ClosingNul(block, size, wordsStart);
  if (p >= size) return false;

  record->start = start;
  record->end = p + 1;
  record->entryOffset = DecodeI32(block + start);
  record->words = block + wordsStart;
  record->wordsLength = p - wordsStart;
  return true;
}

void KeyRecord::AppendWords(std::vector<KeyWord>& out) const {
  uint32_t p = 0;
  while (p < wordsLength) {
    uint32_t length = static_cast<uint32_t>(
        std::strlen(reinterpret_cast<const char*>(words + p)));
    out.push_back(KeyWord{words + p, length});
    p += length + 1;
  }
}

std::string KeyRecord::JoinedWords() const {
  // The last word's NUL is not part of the text; the others become blanks.
  std::string joined(reinterpret_cast<const char*>(words),
                     wordsLength ? wordsLength - 1 : 0);
  for (char& c : joined) {
    if (c == '\0') c = ' ';
  }
  return joined;
}
