// TMX documents written by other tools (../shared/real-tmx, with
// SOURCES.tsv naming each file's tool and languages): every one imports
// into a TM of its first two languages, nothing is refused but what its
// own tool got wrong, and what was imported comes back whole through this
// program's own TMX 1.4b. Skipped where the corpus is not at hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_tm.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tmx.h"
#include "tests/real_tmx_corpus.h"
#include "tests/test_support.h"

namespace {

struct Pair {
  std::string source, target, id;
  bool operator==(const Pair& o) const {
    return source == o.source && target == o.target && id == o.id;
  }
};

std::vector<Pair> Pairs(TranslationMemory& tm) {
  std::vector<Pair> pairs;
  auto it = tm.NewIterator();
  for (; it->Valid(); it->Next()) {
    pairs.push_back({it->entry().source, it->entry().target, it->entry().id});
  }
  EXPECT_TRUE(it->status().ok());
  return pairs;
}

TEST(RealTmxTest, EveryToolsTmxImportsAndComesBackWhole) {
  const std::string folder = TARVENNA_SHARED_DIR "/real-tmx";
  if (!std::filesystem::exists(PathOf(folder + "/SOURCES.tsv"))) {
    GTEST_SKIP() << "no corpus of real TMX at " << folder;
  }
  const std::vector<CorpusFile> files = ReadCorpusSources(folder);
  ASSERT_GE(files.size(), 50u);
  ScratchDir dir;
  int64_t units = 0, entries = 0;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    ASSERT_GE(file.languages.size(), 2u);
    const std::string tm = dir.File("corpus.vrx"), copy = dir.File("copy.vrx");
    const std::string tmx = dir.File("round-trip.tmx");
    FileTm store, again;
    TmOpenOptions options;
    options.writable = options.createIfMissing = options.replaceExisting = true;
    options.forNew = TmInfo{file.languages[0], file.languages[1], "UTF-8"};
    ASSERT_EQ(store.Open(tm, options), OpenResult::kOpened);
    const ImportReport report = ImportEntries(store, folder + "/" + file.name);
    ASSERT_EQ(report.result, ImportResult::kDone) << report.detail << " " << report.line;
    EXPECT_EQ(report.counts.failed, 0);
    EXPECT_GT(report.counts.read, 0);
    units += report.counts.read;
    entries += store.EntryCount();

    ASSERT_TRUE(ExportTmx14(store, tmx, "Tarvenna", "1.00", false).ok());
    ASSERT_EQ(again.Open(copy, options), OpenResult::kOpened);
    const ImportReport back = ImportEntries(again, tmx);
    ASSERT_EQ(back.result, ImportResult::kDone) << back.detail;
    EXPECT_EQ(Pairs(again), Pairs(store));
  }
  RecordProperty("units", std::to_string(units));
  RecordProperty("entries", std::to_string(entries));
  EXPECT_GT(entries, 15000);
}

}  // namespace
