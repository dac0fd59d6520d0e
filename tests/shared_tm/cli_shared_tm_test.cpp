// tarvenna-tm takes a shared TM's address wherever it takes a TM file.

#include <gtest/gtest.h>

#include <string>

#include "tests/shared_tm/pg_cluster.h"
#include "tests/tools/cli_fixture.h"

namespace {

class CliSharedTmTest : public CliTest {
 protected:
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
  ASSERT_EQ(Tool({"new", shared_, "en-us", "de-de", "--encoding", "UTF-8", "--force"}).status, 0);
  EXPECT_NE(Tool({"new", shared_, "en-us", "de-de"}).status, 0);  // it exists
  ASSERT_EQ(Tool({"add", shared_, "Open the file", "Datei öffnen"}).status, 0);
  const std::string pairs = File("pairs.txt", "Save the file\tDatei speichern\nClose\tSchließen\n");
  ASSERT_EQ(Tool({"import", shared_, pairs}).status, 0);
  const ToolRun info = Tool({"info", shared_});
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
  EXPECT_EQ(Tool({"query", dir_.File("copy.vrx"), "open the file"}).out, hits.out);

  const ToolRun compact = Tool({"compact", shared_});
  EXPECT_NE(compact.status, 0);
  EXPECT_NE(compact.err.find("is for TM files"), std::string::npos) << compact.err;
}

TEST_F(CliSharedTmTest, AnAddressIsShownWithoutItsPassword) {
  const std::string address =
      "postgresql://nobody:s3cret@/tarvenna?host=/nonexistent-socket-folder&tm=x";
  const ToolRun run = Tool({"info", address});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("Could not open the shared TM"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
}

}  // namespace
