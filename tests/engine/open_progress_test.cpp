// Opening a large TM tells how far it has read, and stops when asked: the
// TM is then not opened, and a TM opened for writing is left as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/word_index_file.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/tm_fixture.h"
#include "tests/test_support.h"

namespace {

class OpenProgressTest : public TmFixture {
 protected:
  void SetUp() override {
    TmFixture::SetUp();
    AddSequence(store_, 0, 80000);
    ASSERT_TRUE(store_.SaveIndex());
    indexSize_ = store_.IndexSize();
    ASSERT_GT(indexSize_, 2u << 20);
    store_.Close();
  }

  std::string WordsPath() const {
    std::string canonical;
    Env::Default()->CanonicalPath(path_, &canonical);
    return WordIndexPathFor(canonical);
  }

  uint32_t indexSize_ = 0;
};

TEST_F(OpenProgressTest, TellsHowFarItHasReadAndStopsWhenAsked) {
  for (const std::string how : {"read-only", "writable", "to walk"}) {
    SCOPED_TRACE(how);
    const Bytes before = ReadBytes(path_);
    std::vector<uint64_t> told;
    TmOpenOptions options;
    options.writable = how == "writable";
    options.toWalk = how == "to walk";
    options.progress = [&](uint64_t done, uint64_t whole) {
      EXPECT_EQ(whole, indexSize_);
      told.push_back(done);
      return told.size() < 2;
    };
    std::unique_ptr<TranslationMemory> tm;
    TmFailure failure;
    EXPECT_EQ(TranslationMemory::Open(path_, options, &tm, &failure), OpenResult::kCancelled);
    EXPECT_EQ(tm, nullptr);
    EXPECT_EQ(failure.openResult, OpenResult::kCancelled);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_LT(told[0], told[1]);
    EXPECT_LT(told[1], indexSize_);
    EXPECT_TRUE(before == ReadBytes(path_)) << "the TM changed";
    EXPECT_FALSE(FileExists(Env::Default(), JournalFileOf(path_)));

    told.clear();
    options.progress = [&](uint64_t done, uint64_t) {
      told.push_back(done);
      return true;
    };
    ASSERT_EQ(TranslationMemory::Open(path_, options, &tm), OpenResult::kOpened);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), indexSize_);
    EXPECT_EQ(tm->EntryCount(), 80000);
  }
}

// Building the word index for the first query tells how far it is too; a
// build stopped leaves no index, and the queries build their own.
TEST_F(OpenProgressTest, ReadyingQueriesStopsWhenAsked) {
  std::unique_ptr<TranslationMemory> tm;
  ASSERT_EQ(TranslationMemory::Open(path_, TmOpenOptions(), &tm), OpenResult::kOpened);
  int told = 0;
  EXPECT_FALSE(tm->PrepareQueries([&](uint64_t, uint64_t) { return ++told < 0; }));
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(FileExists(Env::Default(), WordsPath()));
  QueryOptions query;
  query.threshold = 100;
  EXPECT_EQ(tm->Query(SourceOf(123), query).size(), 1u);
  EXPECT_TRUE(FileExists(Env::Default(), WordsPath()));
  EXPECT_TRUE(tm->PrepareQueries([&](uint64_t, uint64_t) { return false; }));
}

}  // namespace
