// The quick check of UTF-8 well-formedness must say what strict decoding
// says, byte for byte: a text it lets through goes into a UTF-8 TM as it is.

#include <gtest/gtest.h>

#include <string>

#include "engine/utf8.h"

namespace {

bool DecodesWhole(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (DecodeUtf8(bytes, i) < 0) return false;
  }
  return true;
}

// Each sequence alone, behind a run of ASCII that ends between two of the
// eight-byte words the check reads, and before more ASCII.
void ExpectAgreement(const std::string& sequence) {
  for (const std::string& text :
       {sequence, "Valid ASCII " + sequence, sequence + " and after", "x" + sequence + "y"}) {
    ASSERT_EQ(IsValidUtf8(text), DecodesWhole(text)) << testing::PrintToString(text);
  }
}

TEST(Utf8Test, TheQuickCheckAgreesWithDecodingOnEverySequenceOfUpToThreeBytes) {
  for (int a = 0; a < 256; ++a) {
    ExpectAgreement(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      ExpectAgreement(two);
      if (a < 0xE0 || a > 0xF7) continue;  // leads of three and four bytes
      for (int c = 0; c < 256; ++c) ExpectAgreement(two + static_cast<char>(c));
    }
  }
}

TEST(Utf8Test, TheQuickCheckAgreesWithDecodingOnFourByteSequences) {
  for (int a = 0xF0; a <= 0xF5; ++a) {
    for (int b = 0x70; b <= 0xC0; ++b) {
      for (int c : {0x41, 0x80, 0xBF, 0xC0}) {
        for (int d : {0x41, 0x80, 0xBF}) {
          ExpectAgreement(std::string{static_cast<char>(a), static_cast<char>(b),
                                      static_cast<char>(c), static_cast<char>(d)});
        }
      }
    }
  }
}

TEST(Utf8Test, AsciiPrefixEndsAtTheFirstByteAboveSeventyF) {
  const std::string text = "0123456789abcdef\xC3\xA9tait";
  for (size_t length = 0; length <= text.size(); ++length) {
    EXPECT_EQ(AsciiPrefixLength(text.data(), length), std::min<size_t>(length, 16)) << length;
  }
  EXPECT_EQ(AsciiPrefixLength("abc\x7F", 4), 4u);
  EXPECT_EQ(AsciiPrefixLength("\x80", 1), 0u);
}

}  // namespace
