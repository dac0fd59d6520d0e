/*
 * Drives a TmStore or FileTm through the calls a fuzz body makes and checks, through Require, what
 * each must keep: walking the KeyIndex keys, querying in both modes at several thresholds,
 * exporting, searching, and taking edits back. QueryAll sets concordance and threshold before each
 * Query, since these decide its hits. CorrectAll stops as soon as the TM has closed, because later
 * checks would then fail for that reason alone.
 */
#include "fuzz/exercise_store.h"

#include "engine/test_peers.h"
#include "fuzz/fuzz_check.h"
#include "interchange/export_opentag.h"
#include "interchange/export_tmx.h"

// Returns how many keys the walk from FirstKey until -1 returned, and puts in `firstSource` the
// source of the first of them whose entry reads; `firstSource` is left as it was when none reads.
int32_t WalkKeys(TmStore& store, std::string& firstSource) {
  int32_t walked = 0;
  bool haveSource = false;
  TmEntry entry;
  for (int32_t offset = store.FirstKey(); offset != -1;
       offset = store.NextKey()) {
    ++walked;
    KeyRecord record;
    Require(store.CurrentKey(&record), "the walk stands at the key it returned");
    Require(record.entryOffset == offset, "the walk returns its key's offset");
    record.JoinedWords();
    if (store.ReadEntry(entry, offset) && !haveSource) {
      firstSource = entry.source;
      haveSource = true;
    }
  }
  return walked;
}

void QueryAll(TmStore& store, const std::string& text) {
  for (bool concordance : {false, true}) {
    store.SetConcordance(concordance);
    for (int32_t threshold : {0, 50, 75, 100}) {
      store.SetThreshold(threshold);
      for (const char* query : {text.c_str(), "Open the file"}) {
        const int32_t hits = store.Query(query);
        TmEntry entry;
        int32_t offset = -1;
        int32_t handedOut = 0;
        // A percent of 0 ends the results, so only results scoring above 0 are counted.
        for (int32_t percent = store.FirstResult(entry, &offset); percent != 0;
             percent = store.NextResult(entry, &offset)) {
          Require(percent <= 100, "no hit scores above 100");
          ++handedOut;
        }
        // A query may hand out fewer results than its count of hits, but never more.
        Require(handedOut <= hits, "no more results than hits");
      }
    }
  }
}

namespace {

// Whether the entry of every complete KeyIndex record can be read. A TM whose
// header counts no entry is walked as empty, whatever its index holds.
bool EveryEntryReads(TmStore& store) {
  if (store.EntryCount() == 0) return true;
  KeyRecord record;
  TmEntry entry;
  // Each record ends where the next begins, and the loop stops at the first start that RecordAt
  // does not read as a complete record.
  for (uint32_t start = 0; TmEngineTestPeer::Keys(store).RecordAt(start, &record);
       start = record.end) {
    if (!store.ReadEntry(entry, record.entryOffset)) return false;
  }
  return true;
}

}  // namespace

void ExportBoth(FileTm& tm, ScratchFiles& scratch) {
  // An export that reports success must hold the whole TM: one that left
  // entries out would let a translator delete a TM that was not saved.
  const bool whole = EveryEntryReads(tm.store());
  // This fails only when an export reports success while some entry could not be read; a failed
  // export passes whatever `whole` is.
  Require(!ExportOpenTag(tm, scratch.Path("export.otf"), "Tarvenna TM", true)
                   .ok() ||
              whole,
          "an OpenTag export that succeeds holds every entry");
  Require(!ExportTmx(tm, scratch.Path("export.tmx"), "Tarvenna TM", "1.00",
                     true)
                   .ok() ||
              whole,
          "a TMX export that succeeds holds every entry");
}

namespace {

// Walks what `filter` finds, as the Find window and the tool do.
void WalkSearch(FileTm& tm, const SearchFilter& filter) {
  for (auto it = tm.Search(filter); it->Valid(); it->Next()) {
    (void)it->entry();
  }
}

}  // namespace

void CorrectAll(FileTm& tm, const std::string& text) {
  for (TextMatch match : {TextMatch::kWords, TextMatch::kPhrase, TextMatch::kRegex}) {
    SearchFilter filter;
    // A regex of "." matches any source with at least one character, so that pass walks nearly
    // every entry.
    filter.source = TextCondition{match == TextMatch::kRegex ? "." : text, match};
    filter.target = TextCondition{text, TextMatch::kWords};
    WalkSearch(tm, filter);
    filter.source = TextCondition();
    WalkSearch(tm, filter);
  }
  // Taken before the edit and the deletion, so it can be compared once both are taken back.
  const int32_t count = tm.EntryCount();
  auto first = tm.NewIterator();
  if (!first->Valid()) return;
  const EntryId id = first->id();
  TmEntry entry = first->entry();
  first.reset();
  entry.target += " (fuzzed)";
  if (tm.Update(id, entry) == ChangeOutcome::kDone) {
    // A failed rollback passes only if it closed the TM, and the check that follows then returns.
    Require(tm.Rollback() || !tm.IsOpen(), "an edit can be taken back");
  }
  if (!tm.IsOpen()) return;
  if (tm.Delete(id) == ChangeOutcome::kDone) {
    Require(tm.Rollback() || !tm.IsOpen(), "a deletion can be taken back");
  }
  if (!tm.IsOpen()) return;
  Require(tm.EntryCount() == count, "taken back, the TM holds what it held");
  if (tm.Compact()) Require(tm.EntryCount() == count, "a compaction keeps every entry");
}
