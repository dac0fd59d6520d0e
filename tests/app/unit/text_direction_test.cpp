// Which way a text reads, as the panes and the list lay it out.

#include <gtest/gtest.h>

#include "app/platform/text_direction.h"

namespace {

TEST(TextDirectionTest, TheFirstStrongCharacterGivesTheDirection) {
  struct Case {
    const char* text;
    bool readsRightToLeft;
    bool holdsRightToLeft;
  } cases[] = {
      {"Open the file", false, false},
      {"\xD8\xA7\xD9\x84\xD8\xA5\xD8\xB5\xD8\xAF\xD8\xA7\xD8\xB1 2.0 Tarvenna", true, true},
      {"(100%) \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true, true},  // neutrals first
      {"Tarvenna \xD8\xAC\xD8\xA7\xD9\x87\xD8\xB2", false, true},
      {"2.0 (100%)", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    const wxString text = wxString::FromUTF8(c.text);
    EXPECT_EQ(c.readsRightToLeft, ReadsRightToLeft(text)) << c.text;
    EXPECT_EQ(c.holdsRightToLeft, HoldsRightToLeft(text)) << c.text;
  }
}

}  // namespace
