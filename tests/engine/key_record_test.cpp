// Reading a KeyRecord in place: its end is found eight bytes at a time, and
// must be exactly where reading word by word finds it, on any bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/key_record.h"

namespace {

// Word by word: each word ends at its NUL; a NUL where a word would begin
// closes the record.
bool ReferenceParse(const std::vector<uint8_t>& block, uint32_t start,
                    uint32_t* end) {
  const uint32_t size = static_cast<uint32_t>(block.size());
  if (start >= size || size - start < 5) return false;
  uint32_t p = start + 4;
  while (p < size && block[p] != 0) {
    while (p < size && block[p] != 0) ++p;
    if (p >= size) return false;
    ++p;
  }
  if (p >= size) return false;
  *end = p + 1;
  return true;
}

TEST(KeyRecordTest, EndIsFoundWhereWordByWordReadingFindsIt) {
  std::mt19937 random(4);
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> block(random() % 40);
    const int zeros = static_cast<int>(random() % 4);  // from rare to frequent
    for (uint8_t& b : block) {
      b = static_cast<int>(random() % 8) < zeros ? 0 : static_cast<uint8_t>(1 + random() % 255);
    }
    for (uint32_t start = 0; start <= block.size(); ++start) {
      uint32_t expectedEnd = 0;
      const bool expected = ReferenceParse(block, start, &expectedEnd);
      KeyRecord record;
      ASSERT_EQ(ParseKeyRecord(block.data(), static_cast<uint32_t>(block.size()), start,
                               &record),
                expected)
          << round << " " << start;
      if (expected) {
        ASSERT_EQ(record.end, expectedEnd) << round << " " << start;
        ASSERT_EQ(record.wordsLength, expectedEnd - 1 - (start + 4));
      }
    }
  }
}

}  // namespace
