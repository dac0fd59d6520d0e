// A change of a large TM tells how far its long steps are (the duplicate
// check's reading of every entry, its journal, the index its commit
// rewrites), and stops when asked: the change is then taken back whole,
// the TM file as last saved and no journal left.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/entry_sequence.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/tm_fixture.h"
#include "tests/test_support.h"

namespace {

class WriteProgressTest : public TmFixture {
 protected:
  void SetUp() override {
    TmFixture::SetUp();
    AddSequence(store_, 0, 80000);
    ASSERT_TRUE(store_.SaveIndex());
    ASSERT_GT(store_.IndexSize(), 2u << 20);
  }

  static TmEntry EntryOf(const std::string& source) {
    TmEntry entry;
    entry.source = source;
    entry.target = "cible";
    return entry;
  }

  // Every (done, whole) told since the last look.
  std::vector<std::pair<uint64_t, uint64_t>> TakeTold() { return std::move(told_); }

  void Record() {
    tm_.SetChangeProgress([this](uint64_t done, uint64_t whole) {
      told_.emplace_back(done, whole);
      return true;
    });
  }

  std::vector<std::pair<uint64_t, uint64_t>> told_;
};

// Ascending, and at its end all of it.
void ExpectToldUpToItsWhole(const std::vector<std::pair<uint64_t, uint64_t>>& told,
                            uint64_t atLeast) {
  ASSERT_GE(told.size(), 2u);
  for (size_t i = 1; i < told.size(); ++i) {
    EXPECT_LT(told[i - 1].first, told[i].first);
    EXPECT_EQ(told[i].second, told[0].second);
  }
  EXPECT_EQ(told.back().first, told.back().second);
  EXPECT_GE(told.back().second, atLeast);
}

TEST_F(WriteProgressTest, AChangeAndItsCommitTellHowFarTheyAre) {
  const uint32_t indexSize = store_.IndexSize();
  Record();
  ASSERT_EQ(tm_.Add(EntryOf("A new entry to journal")), AddOutcome::kAdded);
  SCOPED_TRACE("the journal");
  ExpectToldUpToItsWhole(TakeTold(), indexSize);
  ASSERT_TRUE(tm_.Commit());
  SCOPED_TRACE("the commit");
  ExpectToldUpToItsWhole(TakeTold(), store_.IndexSize());
}

TEST_F(WriteProgressTest, AChangeStoppedIsTakenBackWhole) {
  struct Case {
    const char* what;
    bool deletes;       // the change deletes an entry, which a save leaves out
    bool stopAtCommit;  // stop in the commit, not in the change's journal
  };
  const Case cases[] = {
      {"adding, stopped in its journal", false, false},
      {"adding, stopped in its commit", false, true},
      {"deleting, stopped in its commit", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes before = ReadBytes(path_);
    bool stopping = !c.stopAtCommit;
    tm_.SetChangeProgress([&](uint64_t, uint64_t) { return !stopping; });
    if (c.deletes) {
      const std::vector<TmHit> hits = tm_.Query(SourceOf(5), QueryOptions{100, false});
      ASSERT_EQ(hits.size(), 1u);
      ASSERT_EQ(tm_.Delete(hits[0].id), ChangeOutcome::kDone);
    } else {
      const AddOutcome added = tm_.Add(EntryOf("Stopped on its way"));
      ASSERT_EQ(added, c.stopAtCommit ? AddOutcome::kAdded : AddOutcome::kError);
    }
    if (c.stopAtCommit) {
      stopping = true;
      EXPECT_FALSE(tm_.Commit());
    }
    EXPECT_EQ(tm_.LastFailure().cause, TmFailure::Cause::kCancelled);
    EXPECT_TRUE(before == ReadBytes(path_)) << "the TM changed";
    EXPECT_FALSE(FileExists(Env::Default(), JournalFileOf(path_)));
    EXPECT_EQ(tm_.EntryCount(), 80000);
    EXPECT_TRUE(tm_.Query(SourceOf(5), QueryOptions{100, false}).size() == 1);
    EXPECT_TRUE(tm_.Query("Stopped on its way", QueryOptions{100, false}).empty());
  }
  // Still open, and changed as usual once nothing stops it.
  tm_.SetChangeProgress(LoadProgress());
  ASSERT_EQ(tm_.Add(EntryOf("Added after all")), AddOutcome::kAdded);
  ASSERT_TRUE(tm_.Commit());
  Reopen();
  EXPECT_EQ(store_.EntryCount(), 80001);
}

// A commit that leaves more dead bytes than live ones compacts the TM:
// stopped there, the commit stands and the compaction waits for the next.
TEST_F(WriteProgressTest, ACompactionStoppedLeavesTheCommitStanding) {
  std::vector<EntryId> ids;
  for (auto it = tm_.NewIterator(); it->Valid(); it->Next()) ids.push_back(it->id());
  for (size_t i = 0; i < ids.size() * 3 / 4; ++i) {
    ASSERT_EQ(tm_.Delete(ids[i]), ChangeOutcome::kDone);
  }
  int stepsDone = 0;
  // The journal and the index go on; the compaction is stopped.
  tm_.SetChangeProgress([&](uint64_t done, uint64_t whole) {
    const bool goOn = stepsDone < 2;
    if (done == whole) ++stepsDone;
    return goOn;
  });
  ASSERT_TRUE(tm_.Commit());
  EXPECT_EQ(store_.Compactions(), 0u);
  EXPECT_TRUE(store_.WorthCompacting());
  for (const auto& file :
       std::filesystem::directory_iterator(std::filesystem::path(path_).parent_path())) {
    EXPECT_EQ(file.path().filename().string().find('~'), std::string::npos)
        << "a temporary left: " << file.path();
  }
  Reopen();
  EXPECT_EQ(store_.EntryCount(), 20000);

  tm_.SetChangeProgress(LoadProgress());
  ASSERT_EQ(tm_.Delete(tm_.NewIterator()->id()), ChangeOutcome::kDone);
  ASSERT_TRUE(tm_.Commit());
  EXPECT_EQ(store_.Compactions(), 1u);
  EXPECT_EQ(store_.EntryCount(), 19999);
}

// The first change after Open reads every entry once for the duplicate
// check: stopped there, it has written nothing, not even a journal.
TEST_F(WriteProgressTest, TheFirstChangeAfterOpenStopsInItsDuplicateCheck) {
  store_.Close();
  FaultInjectionEnv env;
  FileTm tm(&env);
  TmOpenOptions options;
  options.writable = true;
  ASSERT_EQ(tm.Open(path_, options), OpenResult::kOpened);
  int told = 0;
  tm.SetChangeProgress([&](uint64_t, uint64_t) {
    ++told;
    return false;
  });
  EXPECT_EQ(tm.Add(EntryOf("Stopped in the check")), AddOutcome::kError);
  EXPECT_EQ(tm.LastFailure().cause, TmFailure::Cause::kCancelled);
  EXPECT_EQ(told, 1);
  for (const std::string& done : env.log()) ADD_FAILURE() << done;

  tm.SetChangeProgress(LoadProgress());
  EXPECT_EQ(tm.Add(EntryOf("Checked after all")), AddOutcome::kAdded);
  EXPECT_EQ(tm.Add(EntryOf("Checked after all")), AddOutcome::kAlreadyPresent);
  EXPECT_EQ(tm.Add(EntryOf(SourceOf(7))), AddOutcome::kAdded);  // another target
}

}  // namespace
