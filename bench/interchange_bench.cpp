// Import of a tab-delimited file into a new TM, and both exports of the
// resulting TM. The import is set beside adding the same entries directly,
// so that the ratio shows what reading and splitting lines costs.
//
//   build/bench/interchange_bench [LINES]      (default 50,000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/tsv_generator.h"
#include "engine/file_tm.h"
#include "engine/tm_store.h"
#include "interchange/export_opentag.h"
#include "interchange/export_tmx.h"
#include "interchange/import_tab_delimited.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Deletes any file left by an earlier run, so every measurement starts from an empty TM; a TM that
// cannot be created ends the program.
void OpenNew(TmStore& store, const char* path) {
  std::remove(path);
  if (store.Open(path, false, "EN-US", "FR-FR", "windows-1252") !=
      OpenResult::kOpened) {
    std::fprintf(stderr, "cannot create %s\n", path);
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 50000;
  const std::vector<TsvLine> tsv = TsvGenerator().Lines(lines);
  const char* input = "bench-import.txt";
  // The import below reads this file, so both timed paths get the same lines.
  TsvGenerator::Write(input, tsv);

  TmStore direct;
  OpenNew(direct, "bench-direct.vrx");
  // The direct path is timed with its SaveIndex, so the written index is part of its cost.
  auto start = Clock::now();
  for (const TsvLine& line : tsv) {
    direct.AddEntry(line.source.c_str(), line.target.c_str(), line.type.c_str(),
                    line.id.c_str(), -1, -1, -1, -1);
  }
  direct.SaveIndex();
  const double directSeconds = SecondsSince(start);
  direct.Close();

  FileTm storeTm;

  TmStore& store = storeTm.store();
  // The FileTm's own store is created with the same languages and encoding as the direct one, so
  // the import works through the FileTm on a comparable empty TM.
  OpenNew(store, "bench-import.vrx");
  start = Clock::now();
  const ImportCounts counts = ImportTabDelimited(storeTm, input).counts;
  const double importSeconds = SecondsSince(start);

  start = Clock::now();
  // Both exports read the TM the import just filled, which stays open until the end.
  ExportOpenTag(storeTm, "bench-export.otf", "Tarvenna", true);
  const double openTagSeconds = SecondsSince(start);
  start = Clock::now();
  ExportTmx(storeTm, "bench-export.tmx", "Tarvenna", "1.00", true);
  const double tmxSeconds = SecondsSince(start);

  std::printf("| work (%d lines, %d added) | seconds | entries/s |\n", counts.read,
              counts.added);
  std::printf("|---|---|---|\n");
  // Every rate divides by the generated line count, not by counts.added, so lines refused as
  // duplicates still count as work.
  std::printf("| AddEntry directly | %.3f | %.0f |\n", directSeconds, lines / directSeconds);
  std::printf("| import | %.3f | %.0f |\n", importSeconds, lines / importSeconds);
  std::printf("| OpenTag export | %.3f | %.0f |\n", openTagSeconds, lines / openTagSeconds);
  std::printf("| TMX export | %.3f | %.0f |\n", tmxSeconds, lines / tmxSeconds);
  // A value above 1 is how much slower importing the file is than adding the same lines directly.
  std::printf("import / AddEntry directly: %.2f\n", importSeconds / directSeconds);

  // Closed before the files are removed, so the TM file can be deleted with the rest.
  store.Close();
  for (const char* file : {input, "bench-direct.vrx", "bench-import.vrx",
                           "bench-export.otf", "bench-export.tmx"}) {
    std::remove(file);
  }
  return 0;
}
