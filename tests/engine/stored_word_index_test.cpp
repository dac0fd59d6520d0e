// The word index stored beside a TM file spares a later process building
// it, answers exactly as a built one does, and is never used for a TM it
// was not made from: stale, foreign, damaged or missing, the index is built
// again from the TM.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/test_peers.h"
#include "engine/word_index_file.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/random_query_text.h"
#include "tests/engine/tm_fixture.h"

namespace {

class StoredWordIndexTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("tm.vrx");
    ASSERT_EQ(Open(store_), OpenResult::kOpened);
    std::string canonical;
    ASSERT_TRUE(Env::Default()->CanonicalPath(path_, &canonical).ok());
    wordsPath_ = WordIndexPathFor(canonical);
  }

  OpenResult Open(TmStore& store) {
    return store.Open(path_.c_str(), false, "EN-US", "FR-FR", "windows-1252");
  }

  const std::string& WordsPath() const { return wordsPath_; }

  // Whether the store's first query from now on built the index (and so
  // stored it) rather than loading it.
  bool QueryBuilds(TmStore& store, const std::string& text) {
    const size_t before = env_.log().size();
    TmMatchList hits;
    store.FindMatches(text.c_str(), 50, false, hits);
    const std::vector<std::string> log(env_.log().begin() + before, env_.log().end());
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
      return line.rfind("rename ", 0) == 0 && line.find("-words") != std::string::npos;
    });
  }

  // The store's hits for `text`, as scoring every record finds them.
  static void ExpectHitsAsScanned(TmStore& store, const std::string& text) {
    TmMatchList indexed, scanned;
    store.FindMatches(text.c_str(), 50, false, indexed);
    TmEngineTestPeer::FindMatchesByScan(store, text.c_str(), 50, false, scanned);
    ASSERT_EQ(indexed.size(), scanned.size()) << text;
    auto b = scanned.begin();
    for (auto a = indexed.begin(); a != indexed.end(); ++a, ++b) {
      ASSERT_EQ(a->entryOffset, b->entryOffset) << text;
      ASSERT_EQ(a->score, b->score) << text;
    }
  }

  ScratchDir dir_;
  std::string path_;
  std::string wordsPath_;
  FaultInjectionEnv env_;
  TmStore store_{&env_};
};

TEST_F(StoredWordIndexTest, ALaterProcessLoadsTheIndexAndAnswersAsABuiltOne) {
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) {
    store_.AddEntry(RandomQueryText(random, 6).c_str(), std::to_string(i).c_str(), "", "", -1,
                    -1, -1, -1);
  }
  ASSERT_TRUE(store_.SaveIndex());
  EXPECT_TRUE(QueryBuilds(store_, "open the file"));
  store_.Close();
  ASSERT_TRUE(FileExists(Env::Default(), WordsPath()));

  TmStore later(&env_);
  ASSERT_EQ(Open(later), OpenResult::kOpened);
  EXPECT_FALSE(QueryBuilds(later, "open the file"));
  for (int i = 0; i < 200; ++i) ExpectHitsAsScanned(later, RandomQueryText(random, 8));
  // A loaded index takes new entries as a built one does.
  for (int i = 0; i < 50; ++i) {
    later.AddEntry(RandomQueryText(random, 6).c_str(), ("new " + std::to_string(i)).c_str(), "",
                   "", -1, -1, -1, -1);
  }
  for (int i = 0; i < 200; ++i) ExpectHitsAsScanned(later, RandomQueryText(random, 8));
}

// Whatever happened to the TM or to the stored index, the next process
// answers from the TM as it is.
TEST_F(StoredWordIndexTest, AnIndexNotOfTheTmAsItIsIsBuiltAgain) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* query;  // a stored source the TM as it is must find
  };
  const Case cases[] = {
      {"the TM changed by a process that did not query it",
       [this] {
         TmStore writer;
         ASSERT_EQ(Open(writer), OpenResult::kOpened);
         ASSERT_EQ(writer.AddEntry("Close the window", "Fermer", "", "", -1, -1, -1, -1),
                   AddOutcome::kAdded);
         ASSERT_TRUE(writer.SaveIndex());
       },
       "Close the window"},
      {"another TM of the very same sizes copied over it",
       [this] {
         const std::string other = dir_.File("other.vrx");
         TmStore store;
         ASSERT_EQ(store.Open(other.c_str(), false, "EN-US", "FR-FR", "windows-1252"),
                   OpenResult::kOpened);
         ASSERT_EQ(store.AddEntry("Save file", "Sauver", "", "", -1, -1, -1, -1),
                   AddOutcome::kAdded);
         ASSERT_TRUE(store.SaveIndex());
         store.Close();
         ASSERT_EQ(ReadBytes(other).size(), ReadBytes(path_).size());
         WriteBytes(path_, ReadBytes(other));
       },
       "Save file"},
      {"a byte of the index damaged",
       [this] {
         Bytes bytes = ReadBytes(WordsPath());
         bytes[bytes.size() / 2] ^= 0x04;
         WriteBytes(WordsPath(), bytes);
       },
       "Open file"},
      {"the index cut short",
       [this] {
         std::filesystem::resize_file(WordsPath(), std::filesystem::file_size(WordsPath()) - 9);
       },
       "Open file"},
      {"the index gone", [this] { std::filesystem::remove(WordsPath()); },
       "Open file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_.Close();
    std::filesystem::remove(path_);
    std::filesystem::remove(WordsPath());
    ASSERT_EQ(Open(store_), OpenResult::kOpened);
    ASSERT_EQ(store_.AddEntry("Open file", "Ouvrir", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
    ASSERT_TRUE(store_.SaveIndex());
    ASSERT_TRUE(QueryBuilds(store_, "Open file"));
    store_.Close();

    c.change();

    TmStore later(&env_);
    ASSERT_EQ(Open(later), OpenResult::kOpened);
    EXPECT_TRUE(QueryBuilds(later, c.query));
    later.SetThreshold(100);
    EXPECT_EQ(later.Query(c.query), 1);
    // Stored again, it is the TM's own.
    later.Close();
    ASSERT_EQ(Open(later), OpenResult::kOpened);
    EXPECT_FALSE(QueryBuilds(later, c.query));
  }
}

// A stored index is read in place, each page checked when a query first
// reads it: whichever page is damaged, every query answers from the TM.
TEST_F(StoredWordIndexTest, ADamagedPageIsNeverTrustedWhereverItIs) {
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    store_.AddEntry(RandomQueryText(random, 7).c_str(), std::to_string(i).c_str(), "", "", -1,
                    -1, -1, -1);
  }
  ASSERT_TRUE(store_.SaveIndex());
  ASSERT_TRUE(QueryBuilds(store_, "open the file"));
  store_.Close();
  const Bytes stored = ReadBytes(WordsPath());
  ASSERT_GT(stored.size(), 8u * 4096);
  std::vector<std::string> queries;
  for (int i = 0; i < 40; ++i) queries.push_back(RandomQueryText(random, 8));

  for (size_t at = 100; at < stored.size(); at += 4096) {
    SCOPED_TRACE(at);
    Bytes damaged = stored;
    damaged[at] ^= 0x10;
    WriteBytes(WordsPath(), damaged);
    TmStore later(&env_);
    ASSERT_EQ(Open(later), OpenResult::kOpened);
    for (const std::string& query : queries) ExpectHitsAsScanned(later, query);
  }
}

// A save after deletions writes the live records only: the index in memory
// still numbers the deleted ones, and is not stored for the TM so saved.
TEST_F(StoredWordIndexTest, AnIndexThatNumbersDeletedEntriesIsNotStored) {
  for (const char* source : {"Open file", "Save file", "Close file"}) {
    ASSERT_EQ(store_.AddEntry(source, "x", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  }
  ASSERT_TRUE(store_.SaveIndex());
  ASSERT_TRUE(QueryBuilds(store_, "file"));
  store_.SetThreshold(100);
  ASSERT_EQ(store_.Query("Save file"), 1);
  TmEntry entry;
  int32_t offset = -1;
  ASSERT_GT(store_.FirstResult(entry, &offset), 0);
  ASSERT_EQ(store_.DeleteEntry(offset), ChangeOutcome::kDone);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();

  TmStore later(&env_);
  ASSERT_EQ(Open(later), OpenResult::kOpened);
  EXPECT_TRUE(QueryBuilds(later, "file"));
  later.SetThreshold(100);
  EXPECT_EQ(later.Query("Save file"), 0);
  EXPECT_EQ(later.Query("Close file"), 1);
}

// Only a stored index of ours is ever replaced: a file of the user's that
// happens to have its name is left as it is, and the TM works without.
TEST_F(StoredWordIndexTest, AFileNotOursAtItsPathIsLeftAlone) {
  WriteBytes(WordsPath(), ToBytes("my notes\n"));
  ASSERT_EQ(store_.AddEntry("Open file", "Ouvrir", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  ASSERT_TRUE(store_.SaveIndex());
  store_.SetThreshold(100);
  EXPECT_EQ(store_.Query("Open file"), 1);
  EXPECT_EQ(ReadBytes(WordsPath()), ToBytes("my notes\n"));
}

}  // namespace
