// TM texts on the screen and back: windows-1252 TMs keep every byte they
// can show, UTF-8 TMs every character; nothing is stored altered.

#include "app/platform/tm_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TmText, Windows1252BytesCrossBothWays) {
  const TmText text("windows-1252");
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    // The five bytes the code page leaves undefined stand for nothing.
    if (byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D) {
      all += static_cast<char>(byte);
    }
  }
  std::string back;
  wxString lacking;
  ASSERT_TRUE(text.FromWx(text.ToWx(all), &back, &lacking));
  EXPECT_EQ(all, back);
  EXPECT_EQ(wxString::FromUTF8("Café € – “ok”"), text.ToWx("Caf\xE9 \x80 \x96 \x93ok\x94"));
  EXPECT_EQ(wxString::FromUTF8("\xEF\xBF\xBD"), text.ToWx("\x81"));
}

TEST(TmText, AWindows1252TmNamesWhatItLacks) {
  const TmText text("windows-1252");
  std::string bytes;
  wxString lacking;
  EXPECT_FALSE(text.FromWx(wxString::FromUTF8("Ką 中 😀 ą"), &bytes, &lacking));
  EXPECT_EQ(wxString::FromUTF8("ą 中 😀"), lacking);
  // A query takes what it can: a character the TM lacks separates words.
  EXPECT_EQ("K? ? ? ?", text.QueryFromWx(wxString::FromUTF8("Ką 中 😀 ą")));
}

TEST(TmText, AUtf8TmTakesEveryCharacter) {
  const TmText text("UTF-8");
  const std::string utf8 = "Zażółć 中文 😀 عربي";
  std::string bytes;
  wxString lacking;
  ASSERT_TRUE(text.FromWx(wxString::FromUTF8(utf8), &bytes, &lacking));
  EXPECT_EQ(utf8, bytes);
  EXPECT_EQ(utf8, text.QueryFromWx(wxString::FromUTF8(utf8)));
  EXPECT_EQ(wxString::FromUTF8(utf8), text.ToWx(utf8));
  // A damaged TM's stray byte shows as the replacement character.
  EXPECT_EQ(wxString::FromUTF8("a\xEF\xBF\xBD" "b"), text.ToWx("a\xFF" "b"));
}

}  // namespace
