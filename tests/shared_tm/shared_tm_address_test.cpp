// Shared TM addresses: what libpq is given, which TM is meant, and what may
// be shown of them (never a password).

#include <gtest/gtest.h>

#include "shared_tm/shared_tm_address.h"

namespace {

TEST(SharedTmAddressTest, TheTmParameterNamesTheTmAndIsNotGivenToLibpq) {
  struct Case {
    const char* address;
    const char* conninfo;
    const char* tm;
  } cases[] = {
      {"postgresql://db.example.com/team?tm=software", "postgresql://db.example.com/team",
       "software"},
      {"postgresql:///team?host=/run/pg&tm=software-de&sslmode=require",
       "postgresql:///team?host=/run/pg&sslmode=require", "software-de"},
      {"postgres://u@h:5433/d?tm=caf%C3%A9%20menu", "postgres://u@h:5433/d", "caf\xC3\xA9 menu"},
  };
  for (const Case& c : cases) {
    SharedTmAddress parsed;
    std::string why;
    ASSERT_TRUE(ParseSharedTmAddress(c.address, &parsed, &why)) << c.address << ": " << why;
    EXPECT_EQ(parsed.conninfo, c.conninfo);
    EXPECT_EQ(parsed.tmName, c.tm);
  }
}

TEST(SharedTmAddressTest, AnAddressWithoutATmNameIsRefusedSayingWhatToAdd) {
  for (const char* address : {"postgresql://h/d", "postgresql://h/d?tm=", "postgresql://h/d?tm=%G1",
                              "postgresql://h/d?tm=%4"}) {
    SharedTmAddress parsed;
    std::string why;
    EXPECT_FALSE(ParseSharedTmAddress(address, &parsed, &why)) << address;
    EXPECT_FALSE(why.empty());
  }
  std::string why;
  SharedTmAddress parsed;
  ParseSharedTmAddress("postgresql://h/d", &parsed, &why);
  EXPECT_NE(why.find("?tm=NAME"), std::string::npos) << why;
}

TEST(SharedTmAddressTest, OnlyPostgresqlAddressesAreSharedTms) {
  EXPECT_TRUE(IsSharedTmAddress("postgresql://h/d?tm=a"));
  EXPECT_TRUE(IsSharedTmAddress("postgres://h/d?tm=a"));
  EXPECT_FALSE(IsSharedTmAddress("/home/me/postgresql://x.vrx"));
  EXPECT_FALSE(IsSharedTmAddress("memory.vrx"));
}

TEST(SharedTmAddressTest, WhatIsShownHoldsNoPassword) {
  struct Case {
    const char* address;
    const char* shown;
  } cases[] = {
      {"postgresql://anna:s3cret@db/team?tm=a", "postgresql://anna@db/team?tm=a"},
      {"postgresql://db/team?password=s3cret&tm=a", "postgresql://db/team?tm=a"},
      {"postgresql://db/team?tm=a&password=s3cret", "postgresql://db/team?tm=a"},
      {"postgresql://anna@db/team?tm=a", "postgresql://anna@db/team?tm=a"},
      {"postgresql://db/team?tm=a", "postgresql://db/team?tm=a"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayAddress(c.address), c.shown) << c.address;
}

}  // namespace
