// TMX dates: only real moments in TMX's own form are taken.

#include <gtest/gtest.h>

#include "interchange/tmx_date.h"

namespace {

TEST(TmxDateTest, OnlyRealMomentsInTmxFormAreTaken) {
  struct Case {
    const char* tmx;
    const char* iso;  // null: refused
  } cases[] = {
      {"20261213T114426Z", "2026-12-13T11:44:26Z"},
      {"20240229T000000Z", "2024-02-29T00:00:00Z"},  // a leap day
      {"20000229T235959Z", "2000-02-29T23:59:59Z"},
      {"19000229T120000Z", nullptr},  // 1900 was no leap year
      {"20230229T120000Z", nullptr},
      {"20261331T120000Z", nullptr},  // month 13
      {"20261213T244426Z", nullptr},  // hour 24
      {"20261213T114460Z", nullptr},
      {"20261213T114426", nullptr},   // no zone
      {"20261213T114426+0100", nullptr},
      {"2026-12-13T11:44:26Z", nullptr},  // ISO is not TMX
      {"2026121xT114426Z", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::string iso;
    EXPECT_EQ(TmxDateToIso(c.tmx, &iso), c.iso != nullptr) << c.tmx;
    if (c.iso) {
      EXPECT_EQ(iso, c.iso);
      EXPECT_EQ(IsoToTmxDate(iso), c.tmx);
    }
  }
  EXPECT_EQ(IsoToTmxDate("2026-02-30T10:00:00Z"), "");
  EXPECT_EQ(IsoToTmxDate("yesterday"), "");
}

}  // namespace
