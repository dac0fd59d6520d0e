// tarvenna-tm correcting a TM: find and the numbers it prints, edit and
// delete by number, the clean-ups with and without --dry-run, compact.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

class CliCorrectingTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    const char* const kEntries[][3] = {{"Open the file", "Ouvrir le fichier", ""},
                                       {"Open the file", "Ouvrir le fichier", "Help"},
                                       {"Save the file", "", ""},
                                       {"OK", "OK", ""},
                                       {"Close", "Fermer", ""}};
    for (const auto& entry : kEntries) {
      ASSERT_EQ(Tool({"add", tm_, entry[0], entry[1], "--type", entry[2]}).status, 0) << entry[0];
    }
  }

  // The lines find prints, each split at its TABs.
  std::vector<std::vector<std::string>> Found(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"find", tm_};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<std::string>> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
      lines.push_back(fields);
    }
    return lines;
  }

  std::string NumberOf(const std::string& source, const std::string& type = "") {
    for (const auto& fields : Found({"--source", source, "--phrase", "--match-case"})) {
      if (fields[1] == source && (fields.size() > 3 ? fields[3] : "") == type) return fields[0];
    }
    ADD_FAILURE() << source;
    return "";
  }

  size_t Entries() { return Found({}).size(); }
};

TEST_F(CliCorrectingTest, FindListsNumbersThatEditAndDeleteTake) {
  const auto found = Found({"--target", "FICHIER"});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1][3], "Help");
  EXPECT_EQ(Found({"--type", "Help"}).size(), 1u);
  EXPECT_EQ(Found({"--source", "^o", "--regex"}).size(), 3u);

  const ToolRun edited = Tool({"edit", tm_, found[0][0], "--target", "Ouvre le fichier"});
  ASSERT_EQ(edited.status, 0) << edited.err;
  const std::string renumbered = edited.out.substr(0, edited.out.size() - 1);
  EXPECT_NE(renumbered, found[0][0]) << "an edited entry is written anew";
  EXPECT_EQ(Found({"--target", "ouvre"}).at(0).at(0), renumbered);

  // The old number names nothing any more.
  const ToolRun stale = Tool({"delete", tm_, found[0][0]});
  EXPECT_EQ(stale.status, 1);
  EXPECT_NE(stale.err.find("no longer in the TM"), std::string::npos) << stale.err;
  ASSERT_EQ(Tool({"delete", tm_, renumbered}).status, 0);
  EXPECT_EQ(Entries(), 4u);
}

TEST_F(CliCorrectingTest, EditsAndSearchesThatCannotBeAreRefused) {
  const std::string help = NumberOf("Open the file", "Help");
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* says;
  } kCases[] = {
      {{"edit", tm_, help, "--type", ""}, 1, "Another entry has the same source"},
      {{"edit", tm_, help, "--source", "42"}, 1, "no words"},
      {{"edit", tm_, "x12"}, 2, "not an entry number"},
      {{"delete", tm_, "999999"}, 1, "no longer in the TM"},
      {{"find", tm_, "--source", "(", "--regex"}, 1, "Not a valid regular expression"},
      {{"find", tm_, "--source", "a", "--phrase", "--regex"}, 2, "do not go together"},
      {{"find", tm_, "--source", "a", "--match-case"}, 2, "--match-case goes with"},
      {{"delete-found", tm_}, 2, "needs at least one of"},
      {{"replace", tm_, "a", "b", "--in", "types"}, 2, "--in takes"},
      {{"replace", tm_, "(", "b", "--regex"}, 1, "Not a valid regular expression"},
  };
  for (const auto& c : kCases) {
    const ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << " " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_EQ(Entries(), 5u) << "nothing changed";
}

TEST_F(CliCorrectingTest, CleanUpsListTheirChangesAndCountThem) {
  const ToolRun dry = Tool({"remove-untranslated", tm_, "--dry-run"});
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(dry.out, "would-delete\t" + NumberOf("Save the file") + "\tSave the file\t\n" +
                         "would-delete\t" + NumberOf("OK") + "\tOK\tOK\n");
  EXPECT_EQ(dry.err, "Entries that would be deleted: 2.\n");
  EXPECT_EQ(Entries(), 5u);

  const ToolRun dedupe = Tool({"dedupe", tm_});
  EXPECT_EQ(dedupe.status, 0);
  EXPECT_EQ(dedupe.err, "Entries deleted: 1.\n");
  EXPECT_EQ(Found({"--source", "open"}).at(0).at(3), "Help") << "the most recent stays";

  const ToolRun replaced = Tool({"replace", tm_, "F(ermer|ichier)", "X$1", "--regex"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(replaced.out.find("\tClose\tFermer\tClose\tXermer\n"), std::string::npos)
      << replaced.out;
  EXPECT_EQ(replaced.err, "Entries changed: 2.\n");

  const ToolRun deleted = Tool({"delete-found", tm_, "--target", "xermer"});
  EXPECT_EQ(deleted.err, "Entries deleted: 1.\n");
  EXPECT_EQ(Entries(), 3u);
}

TEST_F(CliCorrectingTest, InconsistentListsEveryEntryOfEachSource) {
  ASSERT_EQ(Tool({"add", tm_, "Close", "Clore"}).status, 0);
  const ToolRun run = Tool({"inconsistent", tm_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, NumberOf("Close") + "\tClose\tFermer\t\t\n" +
                         Found({"--target", "clore"}).at(0).at(0) + "\tClose\tClore\t\t\n\n");
  EXPECT_EQ(run.err, "Sources with more than one translation: 1.\n");
}

TEST_F(CliCorrectingTest, CompactFreesTheRoomOfDeletedEntries) {
  const size_t before = ReadBytes(tm_).size();
  ASSERT_EQ(Tool({"delete", tm_, NumberOf("Close")}).status, 0);
  // Its key record (4 + "close" + 2 bytes) goes at once, its entry record
  // (24 + "Close" + "Fermer") at the compaction.
  EXPECT_EQ(ReadBytes(tm_).size(), before - 11);
  const ToolRun run = Tool({"compact", tm_});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "The TM was compacted: 35 bytes of deleted and edited entries freed.\n");
  EXPECT_EQ(ReadBytes(tm_).size(), before - 11 - 35);
  EXPECT_EQ(Entries(), 4u);
}

}  // namespace
