// tarvenna-tm explaining and adapting hits: query and batch-query with
// --diff and --adapt; without them, the lines are as they always were.

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/cli_fixture.h"

namespace {

class CliExplainTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    for (const auto& [source, target] :
         {std::pair{"Delete 3 files from the folder", "Supprimer 3 fichiers du dossier"},
          std::pair{"Copy 3 of 3 files", "Copier 3 fichiers sur 3"},
          std::pair{"Delete old files", "Supprimer les anciens fichiers"}}) {
      ASSERT_EQ(Tool({"add", tm_, source, target}).status, 0) << source;
    }
  }
};

TEST_F(CliExplainTest, QueryMarksAndAdaptsOnlyWhenAsked) {
  const char* const kQuery = "Delete 12 files from the folder";
  EXPECT_EQ(Tool({"query", tm_, kQuery}).out,
            "99\tDelete 3 files from the folder\tSupprimer 3 fichiers du dossier\n");
  EXPECT_EQ(Tool({"query", tm_, kQuery, "--diff"}).out,
            "99\tDelete [-3-]{+12+} files from the folder\tSupprimer 3 fichiers du dossier\n");
  EXPECT_EQ(Tool({"query", tm_, kQuery, "--adapt"}).out,
            "99\tDelete 3 files from the folder\tSupprimer 12 fichiers du dossier\tadapted\n");
  EXPECT_EQ(Tool({"query", tm_, "Delete new files", "--diff", "--adapt", "--threshold", "60"}).out,
            "66\tDelete [-old-] {+new+} files\tSupprimer les anciens fichiers\t\n");
  // A number that cannot be placed leaves the target as stored, and says so.
  EXPECT_EQ(Tool({"query", tm_, "Copy 3 of 12 files", "--adapt"}).out,
            "99\tCopy 3 of 3 files\tCopier 3 fichiers sur 3\tunadapted\n");
}

TEST_F(CliExplainTest, BatchQueryTakesTheSameOptions) {
  const std::string lines = File("lines.txt", "Delete 7 files from the folder\nDelete new files\n");
  const ToolRun run =
      Tool({"batch-query", tm_, lines, "--best", "--diff", "--adapt", "--threshold", "60"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "1\t99\tDelete [-3-]{+7+} files from the folder\tSupprimer 7 fichiers du dossier\t"
            "adapted\n"
            "2\t66\tDelete [-old-] {+new+} files\tSupprimer les anciens fichiers\t\n");
}

TEST_F(CliExplainTest, TheHelpSaysWhatTheMarksMean) {
  const ToolRun run = Tool({"--help"});
  EXPECT_NE(run.out.find("[-words-]"), std::string::npos);
  EXPECT_NE(run.out.find("{+words+}"), std::string::npos);
  EXPECT_NE(run.out.find("\"unadapted\""), std::string::npos);
}

}  // namespace
