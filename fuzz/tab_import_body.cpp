// FuzzTabImport: arbitrary bytes as a tab-delimited file imported into a new
// TM, the way a translator brings in a file from another tool.

#include <string>

#include "engine/file_tm.h"
#include "engine/tm_store.h"
#include "fuzz/exercise_store.h"
#include "fuzz/fuzz_bodies.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_files.h"
#include "interchange/import_tab_delimited.h"

namespace {

// Lines end at LF, and a last line without one is a line too.
int32_t LinesIn(const uint8_t* data, size_t size) {
  int32_t lines = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') ++lines;
  }
  return size > 0 && data[size - 1] != '\n' ? lines + 1 : lines;
}

}  // namespace

void FuzzTabImport(const uint8_t* data, size_t size) {
  ScratchFiles scratch;
  const std::string input = scratch.Path("import.txt");
  const std::string path = scratch.Path("imported.vrx");
  if (!WriteWholeFile(input, data, size)) return;

  FileTm storeTm;

  TmStore& store = storeTm.store();
  // Both encodings a TM is made in, taken in turn.
  const char* encoding = size % 2 == 0 ? "windows-1252" : "UTF-8";
  Require(store.Open(path.c_str(), false, "EN-US", "FR-FR", encoding) ==
              OpenResult::kOpened,
          "a new TM is created");
  const ImportReport report = ImportTabDelimited(storeTm, input);
  Require(report.ok(), "an existing file imports");
  const ImportCounts& c = report.counts;
  const int32_t added = c.added;
  // Read as 8-bit bytes or UTF-8, a file's lines are its LFs' (a UTF-16
  // file is decoded first).
  if (report.fileEncoding.compare(0, 6, "UTF-16") != 0) {
    Require(c.read == LinesIn(data, size), "every line is read");
  }
  Require(c.unrepresentable + c.notInFileEncoding <= c.failed,
          "refusals are among the failures");
  Require(c.read == c.added + c.empty + c.alreadyPresent + c.failed,
          "every line has one outcome");
  Require(store.EntryCount() == added, "every added line is counted");

  std::string firstSource = "Save &As...";
  Require(WalkKeys(store, firstSource) == added,
          "the walk reaches every imported entry");
  QueryAll(store, firstSource);
  ExportBoth(storeTm, scratch);
  store.Close();

  TmStore reopened;
  Require(reopened.Open(path.c_str(), true, nullptr, nullptr, nullptr) ==
                  OpenResult::kOpened &&
              reopened.EntryCount() == added,
          "the import was saved");
}
