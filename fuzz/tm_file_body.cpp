// FuzzTmFile: arbitrary bytes as a TM file, used the way the program uses a
// TM that a crash, a bad disk or another tool may have damaged.

#include <string>
#include <vector>

#include "engine/file_tm.h"
#include "engine/tm_store.h"
#include "fuzz/exercise_store.h"
#include "fuzz/fuzz_bodies.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_files.h"

namespace {

TmEntry EntryToAdd() {
  TmEntry entry;
  entry.source = "Fuzzing adds this entry";
  entry.target = "Le fuzzing ajoute cette entr\xE9" "e";
  entry.type = "fuzz";
  entry.id = "FUZZ_1";
  entry.x = 1;
  entry.y = 2;
  entry.cx = 3;
  entry.cy = 4;
  return entry;
}

AddOutcome Add(TmStore& store, const TmEntry& entry) {
  return store.AddEntry(entry.source.c_str(), entry.target.c_str(),
                        entry.type.c_str(), entry.id.c_str(), entry.x, entry.y,
                        entry.cx, entry.cy);
}

// An entry added to a TM that opened must be refused a second time and, once
// saved, be in the TM when it is opened again: counted, and found first,
// whole, by a query for its source (among equal hits the entry added last
// comes first).
void CheckAddedEntrySurvives(TmStore& store) {
  const TmEntry added = EntryToAdd();
  const int32_t count = store.EntryCount();
  if (Add(store, added) != AddOutcome::kAdded) return;
  Require(Add(store, added) == AddOutcome::kAlreadyPresent,
          "an entry is added only once");
  if (!store.SaveIndex()) return;
  const std::string path = store.Path();
  store.Close();

  TmStore reopened;
  Require(reopened.Open(path.c_str(), true, nullptr, nullptr, nullptr) ==
              OpenResult::kOpened,
          "a TM opens again after a save");
  Require(reopened.EntryCount() == count + 1, "the added entry is counted");
  reopened.SetThreshold(100);
  reopened.Query(added.source.c_str());
  TmEntry found;
  Require(reopened.FirstResult(found, nullptr) == 100 && found == added,
          "a query finds the added entry");
}

// One line per entry of a walk, and how the walk ended.
std::vector<std::string> Walk(TranslationMemory& tm) {
  std::vector<std::string> lines;
  auto it = tm.NewIterator();
  for (; it->Valid(); it->Next()) {
    const TmEntry& entry = it->entry();
    lines.push_back(it->id().ToString() + "|" + entry.source + "|" + entry.target + "|" +
                    entry.type + "|" + entry.id + "|" + it->keyWords());
  }
  lines.push_back(it->status().ok() ? "ok" : "stopped");
  return lines;
}

// As the tool's exports open a TM, to walk a copy of its key index: it
// opens as a TM loaded whole does, and walks the same entries.
void CheckWalkAsLoaded(const std::string& path) {
  FileTm whole, walker;
  TmOpenOptions options;
  const OpenResult loaded = whole.Open(path, options);
  options.toWalk = true;
  Require(walker.Open(path, options) == loaded, "a TM opens to walk as it opens whole");
  if (loaded == OpenResult::kOpened) {
    Require(Walk(walker) == Walk(whole), "a TM opened to walk walks as one loaded whole");
  }
}

}  // namespace

void FuzzTmFile(const uint8_t* data, size_t size) {
  ScratchFiles scratch;
  const std::string path = scratch.Path("fuzzed.vrx");
  if (!WriteWholeFile(path, data, size)) return;
  CheckWalkAsLoaded(path);

  // Read-only first: the read-write pass adds an entry to the file.
  for (bool readOnly : {true, false}) {
    FileTm tm;
    TmStore& store = tm.store();
    if (store.Open(path.c_str(), readOnly, nullptr, nullptr, nullptr) !=
        OpenResult::kOpened) {
      Require(!store.IsOpen(), "a TM that failed to open is closed");
      continue;
    }
    std::string firstSource = "Save &As...";
    WalkKeys(store, firstSource);
    QueryAll(store, firstSource);
    ExportBoth(tm, scratch);
    if (!readOnly) CorrectAll(tm, firstSource);
    if (!readOnly && store.IsOpen()) CheckAddedEntrySurvives(store);
  }
}
