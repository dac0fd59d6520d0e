// Shared TM addresses: what libpq is given, which TM is meant, and what may
// be shown of them (never a password).

#include <libpq-fe.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "shared_tm/shared_tm_address.h"

namespace {

TEST(SharedTmAddressTest, TheTmParameterNamesTheTmAndIsNotGivenToLibpq) {
  // Each case gives an address, the conninfo libpq must receive with tm removed and every other
  // parameter kept in place, and the decoded TM name; the third case shows a percent-encoded name.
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
  // Refused: no tm, an empty tm, a non-hex escape and an escape cut short.
  for (const char* address : {"postgresql://h/d", "postgresql://h/d?tm=", "postgresql://h/d?tm=%G1",
                              "postgresql://h/d?tm=%4"}) {
    SharedTmAddress parsed;
    std::string why;
    EXPECT_FALSE(ParseSharedTmAddress(address, &parsed, &why)) << address;
    EXPECT_FALSE(why.empty());
  }
  std::string why;
  SharedTmAddress parsed;
  // Refusing is not enough: the reason must show the missing part in the form the user should add.
  ParseSharedTmAddress("postgresql://h/d", &parsed, &why);
  EXPECT_NE(why.find("?tm=NAME"), std::string::npos) << why;
}

TEST(SharedTmAddressTest, OnlyPostgresqlAddressesAreSharedTms) {
  EXPECT_TRUE(IsSharedTmAddress("postgresql://h/d?tm=a"));
  EXPECT_TRUE(IsSharedTmAddress("postgres://h/d?tm=a"));
  // The scheme counts only at the start: a file path that merely contains it is not a shared TM.
  EXPECT_FALSE(IsSharedTmAddress("/home/me/postgresql://x.vrx"));
  EXPECT_FALSE(IsSharedTmAddress("memory.vrx"));
}

TEST(SharedTmAddressTest, WhatIsShownHoldsNoPassword) {
  // The password goes whether it sits in the user part or in the query, before or after tm;
  // addresses without one come back unchanged.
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

// What the connection dialog composes must reach libpq as the person
// filled it in, however odd the names, and split back into the same parts.
TEST(SharedTmAddressTest, PartsMakeAnAddressLibpqReadsAsTheyWereFilledIn) {
  // Parts are, in order, server, port, database, user, TM name and extra options. A socket folder
  // given as the server goes into host= rather than the authority, an IPv6 server gets brackets,
  // and reserved characters in the user, database and name are percent-encoded.
  struct Case {
    SharedTmAddressParts parts;
    const char* address;
  } cases[] = {
      {{"db.example.com", "", "team", "", "software-de", ""},
       "postgresql://db.example.com/team?tm=software-de"},
      {{"", "", "", "", "mine", ""}, "postgresql:///?tm=mine"},
      {{"/run/postgresql", "5433", "team", "ana", "caf\xC3\xA9 menu", "sslmode=disable"},
       "postgresql://ana@/team?host=%2Frun%2Fpostgresql&port=5433&sslmode=disable&"
       "tm=caf%C3%A9%20menu"},
      {{"::1", "5432", "my db", "o'brien@corp", "a&b=c?", ""},
       "postgresql://o%27brien%40corp@[::1]:5432/my%20db?tm=a%26b%3Dc%3F"},
  };
  for (const Case& c : cases) {
    const std::string address = ComposeSharedTmAddress(c.parts);
    EXPECT_EQ(address, c.address);
    SharedTmAddress parsed;
    std::string why;
    ASSERT_TRUE(ParseSharedTmAddress(address, &parsed, &why)) << address << ": " << why;
    EXPECT_EQ(parsed.tmName, c.parts.tmName);
    char* error = nullptr;
    // PQconninfoParse reads the conninfo as libpq would on connecting. Options left unset have a
    // null val and are not stored, so read[] yields "" for them, which matches an empty part.
    PQconninfoOption* options = PQconninfoParse(parsed.conninfo.c_str(), &error);
    ASSERT_TRUE(options) << parsed.conninfo << ": " << (error ? error : "");
    std::map<std::string, std::string> read;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
      if (option->val) read[option->keyword] = option->val;
    }
    // The array from PQconninfoParse must be freed with PQconninfoFree.
    PQconninfoFree(options);
    EXPECT_EQ(read["host"], c.parts.server) << address;
    EXPECT_EQ(read["port"], c.parts.port) << address;
    EXPECT_EQ(read["dbname"], c.parts.database) << address;
    EXPECT_EQ(read["user"], c.parts.user) << address;

    SharedTmAddressParts split;
    // Splitting an address and composing it again must give the same text, so a stored address can
    // be shown in its parts and rebuilt.
    ASSERT_TRUE(SplitSharedTmAddress(address, &split)) << address;
    EXPECT_EQ(ComposeSharedTmAddress(split), address);
  }
}

TEST(SharedTmAddressTest, SplittingAnAddressLeavesItsPasswordOut) {
  SharedTmAddressParts parts;
  ASSERT_TRUE(SplitSharedTmAddress(
      "postgres://ana:secret@h:6000/d?password=other&connect_timeout=5&tm=x", &parts));
  EXPECT_EQ(parts.user, "ana");
  EXPECT_EQ(parts.server, "h");
  EXPECT_EQ(parts.port, "6000");
  EXPECT_EQ(parts.options, "connect_timeout=5");
  // Neither password, whether from the user part or from the query, may come back in a composed
  // address.
  EXPECT_EQ(ComposeSharedTmAddress(parts).find("secret"), std::string::npos);
  EXPECT_EQ(ComposeSharedTmAddress(parts).find("other"), std::string::npos);
  // Not splittable: more than one host, a file path, and an unclosed IPv6 bracket.
  for (const char* address : {"postgresql://a,b/d?tm=x", "/tmp/file.vrx", "postgresql://[::1/d"}) {
    EXPECT_FALSE(SplitSharedTmAddress(address, &parts)) << address;
  }
}
