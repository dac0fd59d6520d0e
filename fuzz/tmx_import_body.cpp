// FuzzTmxImport: arbitrary bytes as a TMX document imported into a TM that
// already holds an entry, the way a translator brings in another tool's
// memory. A broken document must take nothing away and add nothing; a good
// one must account for every unit.

#include <string>

#include "engine/file_tm.h"
#include "engine/tm_store.h"
#include "fuzz/exercise_store.h"
#include "fuzz/fuzz_bodies.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_files.h"
#include "interchange/import_tmx.h"

void FuzzTmxImport(const uint8_t* data, size_t size) {
  ScratchFiles scratch;
  const std::string input = scratch.Path("import.tmx");
  const std::string path = scratch.Path("imported.vrx");
  if (!WriteWholeFile(input, data, size)) return;

  FileTm storeTm;

  TmStore& store = storeTm.store();
  // Both encodings a TM is made in, taken in turn.
  const char* encoding = size % 2 == 0 ? "windows-1252" : "UTF-8";
  Require(store.Open(path.c_str(), false, "EN-US", "FR-FR", encoding) ==
              OpenResult::kOpened,
          "a new TM is created");
  Require(store.AddEntry("Keep me", "Garde-moi", "", "", -1, -1, -1, -1) ==
              AddOutcome::kAdded,
          "the first entry is added");
  // As the tool imports a file: known by its content first.
  const ImportReport report = ImportEntries(storeTm, input);
  const ImportCounts& c = report.counts;
  int32_t expected = 1;
  if (report.ok()) {
    // A unit gives an entry for each of its translations, or is skipped
    // or refused whole: one outcome each, more for a unit of several.
    const int32_t outcomes = c.added + c.empty + c.alreadyPresent + c.failed + c.skipped +
                             c.severalSegments;
    Require(c.severalTargets == 0 ? outcomes == c.read : outcomes > c.read,
            "every unit has its outcomes");
    Require(c.noWords <= c.empty, "sources without words are among the empty");
    Require(c.unrepresentable <= c.failed, "refusals are among the failures");
    expected += c.added;
  } else {
    Require(report.result == ImportResult::kMalformed ||
                report.result == ImportResult::kNotTmx,
            "a file that exists is read, or found malformed or of another kind");
    Require((report.result == ImportResult::kNotTmx || report.line >= 1) &&
                !report.detail.empty(),
            "a malformed document is placed and explained");
    Require(c.added == 0, "a malformed document adds nothing");
  }
  Require(store.EntryCount() == expected, "every added unit is counted");

  std::string firstSource;
  Require(WalkKeys(store, firstSource) == expected,
          "the walk reaches every entry");
  QueryAll(store, firstSource);
  ExportBoth(storeTm, scratch);
  // A document refused before it is read leaves the entry added before it
  // as it was: unsaved until the program saves.
  Require(store.SaveIndex(), "the TM saves");
  store.Close();

  TmStore reopened;
  Require(reopened.Open(path.c_str(), true, nullptr, nullptr, nullptr) ==
                  OpenResult::kOpened &&
              reopened.EntryCount() == expected,
          "what the import reported is what was saved");
}
