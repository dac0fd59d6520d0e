// FindMatches narrows the records to score through the word index; the hits
// must be exactly those of scoring every record in turn: same records, same
// float scores, same key word counts, same order. FindBestMatches narrows
// them further, to what can be among the best few, and must still give the
// same best hits.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/test_peers.h"
#include "tests/engine/random_query_text.h"
#include "tests/engine/tm_fixture.h"

namespace {


// The first `count` hits of a list as a query answers with them: sorted,
// best first, of equal hits the later entry first.
std::vector<TmMatch> BestOf(TmMatchList list, size_t count) {
  list.sort(MatchSortsBefore);
  std::vector<TmMatch> best(list.rbegin(), list.rend());
  if (best.size() > count) best.resize(count);
  return best;
}

// A query for the best few skips records that cannot be among them; what
// it finds must still be the first of the full answer, ties included.
void ExpectSameBestHits(TmStore& store, const std::string& query, int32_t threshold,
                        bool concordance, const TmMatchList& scanned) {
  for (size_t count : {1, 3}) {
    TmMatchList found;
    store.FindBestMatches(query.c_str(), threshold, concordance, count, found);
    const std::vector<TmMatch> expected = BestOf(scanned, count);
    const std::vector<TmMatch> best = BestOf(found, count);
    ASSERT_EQ(best.size(), expected.size()) << "'" << query << "' best " << count;
    for (size_t i = 0; i < best.size(); ++i) {
      ASSERT_EQ(best[i].score, expected[i].score) << query << " best " << count;
      ASSERT_EQ(best[i].entryOffset, expected[i].entryOffset) << query << " best " << count;
    }
  }
}

void ExpectSameHits(TmStore& store, const std::string& query, int32_t threshold,
                    bool concordance) {
  TmMatchList indexed, scanned;
  const int32_t n = store.FindMatches(query.c_str(), threshold, concordance, indexed);
  const int32_t m = TmEngineTestPeer::FindMatchesByScan(store, query.c_str(), threshold,
                                                      concordance, scanned);
  ASSERT_EQ(n, m) << "'" << query << "' at " << threshold << (concordance ? " conc" : "");
  auto a = indexed.begin();
  for (auto b = scanned.begin(); b != scanned.end(); ++a, ++b) {
    ASSERT_EQ(a->score, b->score) << query;
    ASSERT_EQ(a->entryOffset, b->entryOffset) << query;
    ASSERT_EQ(a->keyWordCount, b->keyWordCount) << query;
  }
  ExpectSameBestHits(store, query, threshold, concordance, scanned);
}

TEST_F(TmFixture, IndexedMatchingAgreesWithScanningOnRandomTms) {
  std::mt19937 random(6);
  for (int tm = 0; tm < 1000; ++tm) {
    std::remove(path_.c_str());
    ASSERT_EQ(store_.Open(path_.c_str(), false, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
    const int entries = 1 + static_cast<int>(random() % 30);
    for (int round = 0; round < 3; ++round) {
      // Entries added after the index exists must be found as well.
      for (int i = 0; i < entries; ++i) {
        store_.AddEntry(RandomQueryText(random, 6).c_str(), std::to_string(i).c_str(), "",
                        "", -1, -1, -1, -1);
      }
      for (int q = 0; q < 10; ++q) {
        const std::string query = RandomQueryText(random, 8);
        const int32_t threshold = 1 + static_cast<int32_t>(random() % 100);
        ExpectSameHits(store_, query, threshold, random() % 2 == 0);
        if (HasFatalFailure()) return;
      }
    }
    if (tm % 50 == 0) {
      ASSERT_TRUE(store_.SaveIndex());
      Reopen();
      ExpectSameHits(store_, RandomQueryText(random, 4), 50, false);
    }
  }
}

// Enough records for several blocks of the index, and more words than it
// keeps masks for, common and rare as in real text: every way a query can
// go through the lists, at every threshold.
TEST_F(TmFixture, IndexedMatchingAgreesWithScanningOnALargeTm) {
  std::mt19937 random(1252);
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 300; ++i) vocabulary.push_back("w" + std::to_string(i) + "x");
  // Word i about 1/(i+1) as often as the first.
  std::vector<double> weights;
  for (size_t i = 0; i < vocabulary.size(); ++i) weights.push_back(1.0 / (i + 1));
  std::discrete_distribution<size_t> zipf(weights.begin(), weights.end());
  const auto sentence = [&](int maxWords) {
    std::string text;
    const int words = 1 + static_cast<int>(random() % maxWords);
    for (int w = 0; w < words; ++w) text += (w ? " " : "") + vocabulary[zipf(random)];
    return text;
  };
  std::vector<std::string> sources;
  for (int i = 0; i < 40000; ++i) {
    sources.push_back(sentence(14));
    store_.AddEntry(sources.back().c_str(), "t", "", "", -1, -1, -1, -1);
  }
  for (int q = 0; q < 32; ++q) {
    // Stored sources, as they are and with rare words (the ones the index
    // looks up first) that the stored one lacks, and new sentences.
    const std::string rare = vocabulary[vocabulary.size() - 1 - random() % 50];
    std::string query = sources[random() % sources.size()];
    switch (q % 4) {
      case 1: query = rare + " " + query; break;
      case 2: query = rare + " " + query + " " + rare + "y"; break;
      case 3: query = sentence(20); break;
    }
    for (int32_t threshold : {40, 75, 100}) {
      ExpectSameHits(store_, query, threshold, q % 8 < 4);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(TmFixture, ThresholdsAtOrBelowZeroStillListEveryRecord) {
  AddNew("Open the file");
  AddNew("Close");
  for (int32_t threshold : {0, -5}) {
    TmMatchList hits;
    EXPECT_EQ(store_.FindMatches("Print", threshold, false, hits), 2);
  }
}

}  // namespace
