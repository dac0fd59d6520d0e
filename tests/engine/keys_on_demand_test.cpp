// A TM opened to answer a query reads the key records it scores, not the
// whole key index, and answers exactly as a TM loaded whole: also when a
// writer saved since it was opened, and while a writer's change is under
// way.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/word_index_file.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/random_query_text.h"
#include "tests/engine/tm_fixture.h"

namespace {

class KeysOnDemandTest : public TmFixture {
 protected:
  std::unique_ptr<TranslationMemory> OpenTm(bool toQuery) {
    TmOpenOptions options;
    options.toQuery = toQuery;
    options.env = &env_;
    std::unique_ptr<TranslationMemory> tm;
    EXPECT_EQ(TranslationMemory::Open(path_, options, &tm), OpenResult::kOpened);
    return tm;
  }

  // Every hit of `text` with its score and entry, as one line each.
  static std::vector<std::string> Answer(TranslationMemory& tm, const std::string& text,
                                         int32_t threshold = 50) {
    QueryOptions options;
    options.threshold = threshold;
    std::vector<std::string> lines;
    for (const TmHit& hit : tm.Query(text, options)) {
      TmEntry entry;
      EXPECT_TRUE(tm.Get(hit.id, &entry)) << text;
      lines.push_back(std::to_string(hit.score) + " " + entry.source + " = " + entry.target);
    }
    return lines;
  }

  void AddRandom(int count, std::mt19937& random) {
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(Add(RandomQueryText(random, 6), std::to_string(i)), AddOutcome::kAdded);
    }
  }

  FaultInjectionEnv env_;
};

TEST_F(KeysOnDemandTest, AnswersAsATmLoadedWholeWithOrWithoutAStoredWordIndex) {
  std::mt19937 random(5);
  AddRandom(3000, random);
  ASSERT_TRUE(store_.SaveIndex());
  std::vector<std::string> queries;
  for (int i = 0; i < 40; ++i) queries.push_back(RandomQueryText(random, 8));
  const std::unique_ptr<TranslationMemory> loaded = OpenTm(false);

  std::string canonical;
  ASSERT_TRUE(Env::Default()->CanonicalPath(path_, &canonical).ok());
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored word index" : "no stored word index");
    for (const std::string& query : queries) {
      if (!stored) std::filesystem::remove(WordIndexPathFor(canonical));
      const std::unique_ptr<TranslationMemory> tm = OpenTm(true);
      EXPECT_EQ(Answer(*tm, query), Answer(*loaded, query)) << query;
    }
  }
}

TEST_F(KeysOnDemandTest, ReadsTheKeyRecordsItScoresAndNoMore) {
  AddSequence(store_, 0, 6000);
  ASSERT_TRUE(store_.SaveIndex());
  const uint32_t indexSize = store_.IndexSize();
  store_.SetThreshold(100);
  ASSERT_EQ(store_.Query(SourceOf(1234).c_str()), 1);  // stores the word index

  const uint64_t before = env_.bytesRead();
  const std::unique_ptr<TranslationMemory> tm = OpenTm(true);
  const std::vector<std::string> hits = Answer(*tm, SourceOf(4321), 100);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NE(hits[0].find(TargetOf(4321)), std::string::npos);
  EXPECT_LT(env_.bytesRead() - before, indexSize / 8) << "of a key index of " << indexSize;
}

TEST_F(KeysOnDemandTest, ATmSavedSinceItWasOpenedIsQueriedAsItIsNow) {
  AddSequence(store_, 0, 300);
  ASSERT_TRUE(store_.SaveIndex());
  store_.SetThreshold(100);
  ASSERT_EQ(store_.Query(SourceOf(7).c_str()), 1);
  const std::unique_ptr<TranslationMemory> tm = OpenTm(true);
  ASSERT_EQ(Answer(*tm, SourceOf(7), 100).size(), 1u);
  // Saved over the key index the reader would have read, whose word index
  // it has in hand.
  AddSequence(store_, 300, 600);
  ASSERT_TRUE(store_.SaveIndex());
  for (int i : {450, 7, 299}) EXPECT_EQ(Answer(*tm, SourceOf(i), 100).size(), 1u) << i;
}

TEST_F(KeysOnDemandTest, AChangeUnderWayIsNotSeen) {
  AddSequence(store_, 0, 300);
  ASSERT_TRUE(store_.SaveIndex());
  store_.SetThreshold(100);
  ASSERT_EQ(store_.Query(SourceOf(7).c_str()), 1);
  for (bool openedBefore : {true, false}) {
    SCOPED_TRACE(openedBefore ? "opened before the change" : "opened during the change");
    std::unique_ptr<TranslationMemory> tm;
    if (openedBefore) tm = OpenTm(true);
    // Records long enough to reach the disk, over the key index as saved.
    AddSequence(store_, 300, 3000);
    if (!openedBefore) tm = OpenTm(true);
    for (int i : {0, 7, 299}) EXPECT_EQ(Answer(*tm, SourceOf(i), 100).size(), 1u) << i;
    EXPECT_TRUE(Answer(*tm, SourceOf(2000), 100).empty());
    ASSERT_TRUE(tm_.Rollback());
  }
}

}  // namespace
