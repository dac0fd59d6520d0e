// Batch clean-ups of a TM: deleting what a search finds, replacing text
// by a regular expression, removing duplicates and untranslated entries
// (one header each in this folder), and the list of inconsistent
// translations, which changes nothing.
//
// Every clean-up works through the TM's interface (TranslationMemory) and
// is one change, all or nothing:
// - it first plans its changes, reading the TM, then makes them and
//   commits them together; a failed write, a refused commit or a
//   cancellation takes every one of them back, leaving the TM at its last
//   commit;
// - it starts only on a TM without uncommitted changes, which a rollback
//   would take with it;
// - a dry run lists the changes and counts them, and leaves the TM as it
//   was. (A replacement's dry run makes its changes and takes them back,
//   since only the TM can tell which results are stored already.)

#ifndef TARVENNA_MAINTENANCE_CLEANUP_H_
#define TARVENNA_MAINTENANCE_CLEANUP_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/status.h"
#include "engine/tm_failure.h"
#include "engine/translation_memory.h"

struct CleanupOptions {
  bool dryRun = false;
  // Called now and then with how many entries are done of how many, while
  // the clean-up reads the TM and while it changes it; false cancels it.
  // It must not use the TM.
  std::function<bool(int64_t done, int64_t total)> progress;
};

// One change a clean-up makes (or, in a dry run, would make).
struct CleanupChange {
  EntryId id;  // the entry as it was
  TmEntry before;
  bool deletes = false;  // else it is replaced by `after`
  TmEntry after;
  // kDone, or why an edit was (or would be) left unmade: kDuplicate, its
  // result is stored already; kEmpty, a source left without words.
  ChangeOutcome outcome = ChangeOutcome::kDone;
  EntryId updatedId;  // an edited entry's ID afterwards
};

enum class CleanupResult {
  kDone,
  kCancelled,     // by the progress callback: nothing changed
  kInvalid,       // the request cannot be carried out (status says why)
  kUnreadable,    // the TM could not be read (status says why)
  kUncommitted,   // the TM holds changes not yet committed
  kTmFailed,      // a change or the commit failed (tmFailure says why)
};

struct CleanupReport {
  CleanupResult result = CleanupResult::kDone;
  Status status;
  TmFailure tmFailure;
  int64_t examined = 0;                // entries looked at
  std::vector<CleanupChange> changes;  // in the TM's order
  int64_t deleted = 0;
  int64_t edited = 0;
  int64_t leftAsDuplicates = 0;  // edits refused: the result is stored already
  int64_t leftWithoutWords = 0;  // edits refused: the source would have no words

  bool ok() const { return result == CleanupResult::kDone; }
};

// Makes the planned `report->changes` as one change (see above), filling
// in their outcomes and the counts. For the clean-ups of this folder.
void ApplyCleanup(TranslationMemory& tm, const CleanupOptions& options, CleanupReport* report);

// Deletes, as one change, every entry `it` walks to that `chosen` picks.
CleanupReport DeleteChosen(TranslationMemory& tm, std::unique_ptr<TmIterator> it,
                           const CleanupOptions& options,
                           const std::function<bool(const TmEntry&)>& chosen);

// Walks `it` to its end, calling `visit` for each entry; false, with the
// report's result set, when the walk failed or was cancelled.
bool WalkForCleanup(TranslationMemory& tm, TmIterator& it, const CleanupOptions& options,
                    CleanupReport* report,
                    const std::function<void(EntryId, const TmEntry&)>& visit);

#endif  // TARVENNA_MAINTENANCE_CLEANUP_H_
