// tarvenna-tm pretranslate: a document filled from the TM into a new file,
// its report on the terminal and in a file, and what it refuses.

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/cli_fixture.h"

namespace {

class CliPretranslateTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ASSERT_EQ(Tool({"add", tm_, "Open the file", "Ouvrir le fichier"}).status, 0);
    ASSERT_EQ(Tool({"add", tm_, "Delete 3 files", "Supprimer 3 fichiers"}).status, 0);
  }
};

TEST_F(CliPretranslateTest, FillsACatalogAndReports) {
  const std::string po = File("fr.po",
                              "msgid \"Open the file\"\nmsgstr \"\"\n\n"
                              "msgid \"Delete 7 files\"\nmsgstr \"\"\n\n"
                              "msgid \"Nothing like it\"\nmsgstr \"\"\n");
  const std::string out = dir_.File("fr.filled.po"), report = dir_.File("report.txt");
  const ToolRun run = Tool({"pretranslate", tm_, po, out, "--report", report});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Text(out),
            "msgid \"Open the file\"\nmsgstr \"Ouvrir le fichier\"\n\n"
            "#, fuzzy\n#| msgid \"Delete 3 files\"\nmsgid \"Delete 7 files\"\n"
            "msgstr \"Supprimer 7 fichiers\"\n\n"
            "msgid \"Nothing like it\"\nmsgstr \"\"\n");
  EXPECT_NE(run.out.find("3 units, 2 filled, 0 given a candidate only, 1 with numbers adapted"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  100%                      1 units          3 words"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(Text(report), run.out);
  // --exact: 100 % only.
  ASSERT_EQ(Tool({"pretranslate", tm_, po, out, "--exact"}).status, 0);
  EXPECT_EQ(Text(out).find("Supprimer"), std::string::npos);
}

TEST_F(CliPretranslateTest, RefusesWhatItCannotFillOrWrite) {
  const std::string po = File("fr.po", "msgid \"Open the file\"\nmsgstr \"\"\n");
  const std::string text = File("notes.txt", "Open the file\n");
  ToolRun run = Tool({"pretranslate", tm_, text, dir_.File("x")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("neither an XLIFF document nor a PO catalog"), std::string::npos)
      << run.err;
  // Never over its input, nor over a TM.
  run = Tool({"pretranslate", tm_, po, po});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Text(po), "msgid \"Open the file\"\nmsgstr \"\"\n");
  run = Tool({"pretranslate", tm_, po, tm_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Tool({"info", tm_}).status, 0);
  EXPECT_EQ(Tool({"pretranslate", tm_, po}).status, 2);
}

// What a translator translated comes back into the TM by import.
TEST_F(CliPretranslateTest, ImportLearnsFromATranslatedCatalog) {
  const std::string po = File("de.po",
                              "msgid \"Save the file\"\nmsgstr \"Enregistrer le fichier\"\n\n"
                              "#, fuzzy\nmsgid \"Close\"\nmsgstr \"Fermer\"\n");
  ToolRun run = Tool({"import", tm_, po});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2 records read"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("without a translation to take = 1."), std::string::npos) << run.out;
  EXPECT_EQ(Tool({"query", tm_, "Save the file"}).out,
            "100\tSave the file\tEnregistrer le fichier\n");
  run = Tool({"import", tm_, po, "--translations", "all"});
  EXPECT_NE(run.out.find("added = 1"), std::string::npos) << run.out;
  EXPECT_EQ(Tool({"import", tm_, po, "--translations", "some"}).status, 2);
}

}  // namespace
