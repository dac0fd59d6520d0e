// Every real tool's TMX, imported into a TM file and into a shared TM,
// answers alike: the same hits, scores and order for queries made of its
// own sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/file_tm.h"
#include "interchange/import_tmx.h"
#include "shared_tm/open_any_tm.h"
#include "tests/real_tmx_corpus.h"
#include "tests/shared_tm/pg_cluster.h"
#include "tests/test_support.h"

namespace {

// Lists each hit as "score keyWordCount source => target" in Query's order, so comparing two lists
// checks hits, scores and order together. Ids belong to each TM and are used only to fetch the
// entries.
std::vector<std::string> Answer(TranslationMemory& tm, const std::string& text,
                                const QueryOptions& options) {
  std::vector<std::string> answer;
  for (const TmHit& hit : tm.Query(text, options)) {
    TmEntry entry;
    tm.Get(hit.id, &entry);
    answer.push_back(std::to_string(hit.score) + " " + std::to_string(hit.keyWordCount) +
                     " " + entry.source + " => " + entry.target);
  }
  return answer;
}

// The text less its last word, so that most queries are fuzzy.
std::string LastWordDropped(const std::string& text) {
  const size_t space = text.find_last_of(' ');
  // Text with no space, or with its only space at the start, is kept whole; "Open the file"
  // becomes "Open the".
  return space == std::string::npos || space == 0 ? text : text.substr(0, space);
}

TEST(RealTmxSharedTest, EveryToolsTmxAnswersAsInATmFile) {
  const std::string folder = TARVENNA_SHARED_DIR "/real-tmx";
  const std::vector<CorpusFile> files = ReadCorpusSources(folder);
  if (files.empty()) GTEST_SKIP() << "no real TMX files beside the checkout";
  std::string why;
  PgCluster* cluster = PgCluster::Get(&why);
  // A missing PostgreSQL skips the test; one that is installed but does not start fails it.
  if (!cluster && why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
  ASSERT_NE(cluster, nullptr) << why;
  ScratchDir dir;
  int compared = 0;
  for (const CorpusFile& file : files) {
    if (file.languages.size() < 2) continue;
    TmOpenOptions options;
    // Every file imports into the one shared TM "real", so replaceExisting empties it for each
    // file, to match the fresh local file.
    options.writable = options.createIfMissing = options.replaceExisting = true;
    options.forNew = TmInfo{file.languages[0], file.languages[1], "UTF-8"};
    FileTm local;
    ASSERT_EQ(local.Open(dir.File(file.name + ".vrx"), options), OpenResult::kOpened);
    std::unique_ptr<TranslationMemory> shared;
    ASSERT_EQ(OpenAnyTm(cluster->Address("real"), options, &shared), OpenResult::kOpened);
    const ImportReport a = ImportTmx(local, folder + "/" + file.name);
    const ImportReport b = ImportTmx(*shared, folder + "/" + file.name);
    ASSERT_EQ(a.counts.added, b.counts.added) << file.name;
    ASSERT_EQ(local.EntryCount(), shared->EntryCount()) << file.name;
    int queried = 0;
    // At most 20 entries are queried per file. Thresholds alternate 75 and 50 from the first
    // query, and the 5th, 10th, 15th and 20th queries are concordance searches.
    for (auto it = local.NewIterator(); it->Valid() && queried < 20; it->Next(), ++queried) {
      QueryOptions query;
      query.threshold = queried % 2 ? 50 : 75;
      query.concordance = queried % 5 == 4;
      const std::string text = LastWordDropped(it->entry().source);
      ASSERT_EQ(Answer(local, text, query), Answer(*shared, text, query))
          << file.name << ": '" << text << "'";
      ++compared;
    }
  }
  // Across all files, more than 100 queries must have been compared, so a corpus that yields too
  // few fails.
  EXPECT_GT(compared, 100);
}

}  // namespace
