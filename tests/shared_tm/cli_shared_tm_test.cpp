// tarvenna-tm takes a shared TM's address wherever it takes a TM file.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/shared_tm/pg_cluster.h"
#include "tests/tools/cli_fixture.h"

namespace {

class CliSharedTmTest : public CliTest {
 protected:
  // The test is skipped only when PostgreSQL is not installed; any other failure to get the
  // cluster fails it. shared_ goes wherever a TM file path would.
  void SetUp() override {
    CliTest::SetUp();
    std::string why;
    cluster_ = PgCluster::Get(&why);
    if (!cluster_ && why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
    ASSERT_NE(cluster_, nullptr) << why;
    shared_ = cluster_->Address("cli");
  }

  PgCluster* cluster_ = nullptr;
  std::string shared_;
};

TEST_F(CliSharedTmTest, EveryCommandWorksOnASharedTmAsOnAFile) {
  // --force replaces a TM left at this address by an earlier run; the next new, without it, must
  // fail.
  ASSERT_EQ(Tool({"new", shared_, "en-us", "de-de", "--encoding", "UTF-8", "--force"}).status, 0);
  EXPECT_NE(Tool({"new", shared_, "en-us", "de-de"}).status, 0);  // it exists
  ASSERT_EQ(Tool({"add", shared_, "Open the file", "Datei öffnen"}).status, 0);
  const std::string pairs = File("pairs.txt", "Save the file\tDatei speichern\nClose\tSchließen\n");
  ASSERT_EQ(Tool({"import", shared_, pairs}).status, 0);
  const ToolRun info = Tool({"info", shared_});
  // One add plus two imported lines give three entries.
  EXPECT_NE(info.out.find("3"), std::string::npos) << info.out;

  const ToolRun hits = Tool({"query", shared_, "open the file"});
  EXPECT_EQ(hits.status, 0) << hits.err;
  EXPECT_NE(hits.out.find("Datei öffnen"), std::string::npos) << hits.out;

  const std::string tmx = dir_.File("out.tmx");
  ASSERT_EQ(Tool({"export-tmx", shared_, tmx, "--tmx-version", "1.4b"}).status, 0);
  EXPECT_NE(Text(tmx).find("Schließen"), std::string::npos);
  // The same pairs into a file TM answer alike.
  ASSERT_EQ(Tool({"new", dir_.File("copy.vrx"), "en-us", "de-de", "--encoding", "UTF-8"}).status, 0);
  ASSERT_EQ(Tool({"import", dir_.File("copy.vrx"), tmx}).status, 0);
  // A file TM filled from the shared TM's export must answer the same query with exactly the same
  // output.
  EXPECT_EQ(Tool({"query", dir_.File("copy.vrx"), "open the file"}).out, hits.out);

  // compact works on TM files only, so on a shared TM it fails with a message saying so.
  const ToolRun compact = Tool({"compact", shared_});
  EXPECT_NE(compact.status, 0);
  EXPECT_NE(compact.err.find("is for TM files"), std::string::npos) << compact.err;
}

// Eight translators' programs at once: each imports the team's 300 common
// pairs (in an order of its own) and 100 of its own, adds a few more and
// queries. Every pair ends up in the TM once, and the imports' counts add
// up to what the TM holds.
TEST_F(CliSharedTmTest, EightProgramsAtOnceLoseNothingAndDoubleNothing) {
  ASSERT_EQ(Tool({"new", shared_, "en-us", "de-de", "--force"}).status, 0);
  constexpr int kPrograms = 8, kCommon = 300, kOwn = 100, kAdds = 5;
  std::vector<std::string> files;
  for (int p = 0; p < kPrograms; ++p) {
    std::vector<std::string> lines;
    for (int i = 0; i < kCommon; ++i) {
      lines.push_back("common sentence number " + std::to_string(i) + "\tgemeinsam " +
                      std::to_string(i));
    }
    // Each program's order is seeded by its own index: different from the others, yet the same on
    // every run.
    std::shuffle(lines.begin(), lines.end(), std::mt19937(p));
    for (int i = 0; i < kOwn; ++i) {
      lines.push_back("program " + std::to_string(p) + " sentence " + std::to_string(i) +
                      "\teigen " + std::to_string(i));
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    files.push_back(File("pairs-" + std::to_string(p) + ".txt", text));
  }
  // Each thread writes only its own slot, p, of reports and failures, so no locking is needed.
  std::vector<std::string> reports(kPrograms);
  std::vector<int> failures(kPrograms, 0);
  std::vector<std::thread> programs;
  for (int p = 0; p < kPrograms; ++p) {
    programs.emplace_back([&, p] {
      const std::string out = dir_.File("out-" + std::to_string(p));
      const std::string err = dir_.File("err-" + std::to_string(p));
      const std::string me = std::to_string(p);
      // != 0 turns each run's status into 0 or 1, so failures[p] counts failed runs; out and err
      // are reused by later runs, so the import's report is read straight after it.
      failures[p] += RunAndWait(TARVENNA_TM_EXECUTABLE, {"import", shared_, files[p]}, out, err) != 0;
      reports[p] = Text(out);
      for (int i = 0; i < kAdds; ++i) {
        failures[p] += RunAndWait(TARVENNA_TM_EXECUTABLE,
                                  {"add", shared_, "added by " + me + " number " + std::to_string(i),
                                   "x"},
                                  out, err) != 0;
      }
      failures[p] += RunAndWait(TARVENNA_TM_EXECUTABLE,
                                {"query", shared_, "common sentence number 7"}, out, err) != 0;
    });
  }
  for (std::thread& program : programs) program.join();
  int added = 0;
  for (int p = 0; p < kPrograms; ++p) {
    EXPECT_EQ(failures[p], 0) << "program " << p << ": " << Text(dir_.File("err-" + std::to_string(p)));
    std::smatch match;
    // Each import's output must state how many entries it added.
    ASSERT_TRUE(std::regex_search(reports[p], match, std::regex("added = (\\d+)"))) << reports[p];
    added += std::stoi(match[1]);
  }
  // 300 + 8 * (100 + 5) = 1140; the adds appear in no import's count, so the imports together must
  // have added 1100: the 300 common pairs once and 800 own ones.
  const int expected = kCommon + kPrograms * (kOwn + kAdds);
  EXPECT_EQ(added + kPrograms * kAdds, expected);
  const std::string tmx = dir_.File("all.tmx");
  ASSERT_EQ(Tool({"export-tmx", shared_, tmx, "--tmx-version", "1.4b"}).status, 0);
  const std::string exported = Text(tmx);
  size_t units = 0;
  // Counts every "<tu" that is not the start of "<tuv", so only translation units are counted.
  for (size_t at = 0; (at = exported.find("<tu", at)) != std::string::npos; ++at) {
    if (exported.compare(at, 4, "<tuv") != 0) ++units;
  }
  EXPECT_EQ(units, static_cast<size_t>(expected));
  const ToolRun info = Tool({"info", shared_});
  EXPECT_NE(info.out.find("Entries: " + std::to_string(expected)), std::string::npos) << info.out;
}

TEST_F(CliSharedTmTest, ARoleThatMayOnlyReadIsToldWhyItCannotAdd) {
  ASSERT_EQ(Tool({"new", shared_, "en-us", "de-de", "--force"}).status, 0);
  ASSERT_EQ(Tool({"add", shared_, "Print", "Drucken"}).status, 0);
  // Creates the reviewer role only where it does not exist yet, then grants it SELECT alone on the
  // four tables.
  ASSERT_TRUE(cluster_->Psql(
      "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'reviewer') THEN"
      " CREATE ROLE reviewer LOGIN; END IF; END $$;"
      "GRANT SELECT ON tarvenna_schema, tarvenna_tm, tarvenna_entry, tarvenna_word TO reviewer;"));
  const std::string reviewer = cluster_->Address("cli", "tarvenna", "reviewer");
  EXPECT_EQ(Tool({"query", reviewer, "Print"}).status, 0);
  const ToolRun add = Tool({"add", reviewer, "Close", "Schließen"});
  EXPECT_NE(add.status, 0);
  // The message must say the role may read and quote the database's own refusal.
  EXPECT_NE(add.err.find("The database lets this role read the shared TM"), std::string::npos)
      << add.err;
  EXPECT_NE(add.err.find("but not change it (permission denied for table"), std::string::npos)
      << add.err;
}

TEST_F(CliSharedTmTest, AnAddressIsShownWithoutItsPassword) {
  // The socket folder does not exist, so opening fails, and the error must not show the password.
  const std::string address =
      "postgresql://nobody:s3cret@/tarvenna?host=/nonexistent-socket-folder&tm=x";
  const ToolRun run = Tool({"info", address});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("Could not open the shared TM"), std::string::npos) << run.err;
  // libpq's message, on one line.
  EXPECT_EQ(run.err.find('\t'), std::string::npos) << run.err;
  // The only newline is the last character, so the whole error sits on one line.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
}

}  // namespace
