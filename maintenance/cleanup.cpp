/*
 * Shared machinery of the TM clean-ups. WalkForCleanup reads the TM through an iterator while a
 * caller's visitor plans changes into the report. ApplyCleanup then makes those changes through
 * the TranslationMemory and commits them together, and DeleteChosen joins the two steps for
 * deletions. Every failed write, refused commit or cancellation during ApplyCleanup goes through
 * TakeBack, so the counts never include undone changes. The iterator is released before
 * ApplyCleanup writes.
 */
#include "maintenance/cleanup.h"

#include <algorithm>

namespace {

// How many entries pass between two calls of the progress callback.
constexpr int64_t kProgressEvery = 1024;

// The callback is asked only when `done` is a multiple of 1024, 0 included: it runs at 0, 1024 and
// 2048, but not at 1025. With no callback set, the clean-up always goes on.
bool GoOn(const CleanupOptions& options, int64_t done, int64_t total) {
  return !options.progress || done % kProgressEvery != 0 || options.progress(done, total);
}

// Ends a clean-up that changed nothing after all.
// Why the TM refused a change: stopped while it wrote, or failed.
CleanupResult TmRefusal(const TranslationMemory& tm) {
  return tm.LastFailure().cause == TmFailure::Cause::kCancelled ? CleanupResult::kCancelled
                                                                : CleanupResult::kTmFailed;
}

// Keeps `changes` and each outcome, but zeroes all four counts and clears every updatedId, since
// nothing stays written; `examined` is left as it was.
void TakeBack(TranslationMemory& tm, CleanupResult result, CleanupReport* report) {
  tm.Rollback();
  report->result = result;
  report->deleted = report->edited = 0;
  report->leftAsDuplicates = report->leftWithoutWords = 0;
  for (CleanupChange& change : report->changes) change.updatedId = EntryId();
}

// Any other outcome (kError, kNotFound) is counted nowhere.
void Count(const CleanupChange& change, CleanupReport* report) {
  switch (change.outcome) {
    case ChangeOutcome::kDone: ++(change.deletes ? report->deleted : report->edited); break;
    case ChangeOutcome::kDuplicate: ++report->leftAsDuplicates; break;
    case ChangeOutcome::kEmpty: ++report->leftWithoutWords; break;
    default: break;
  }
}

}  // namespace

bool WalkForCleanup(TranslationMemory& tm, TmIterator& it, const CleanupOptions& options,
                    CleanupReport* report,
                    const std::function<void(EntryId, const TmEntry&)>& visit) {
  // This counts the whole TM, even when `it` is a search that visits fewer entries, so `done` may
  // end below `total`.
  const int64_t total = tm.EntryCount();
  for (; it.Valid(); it.Next()) {
    // `visit` runs before the progress check, so the entry counted at a cancel has already been
    // planned; the caller must check the return value before applying.
    visit(it.id(), it.entry());
    if (!GoOn(options, ++report->examined, total)) {
      report->result = CleanupResult::kCancelled;
      return false;
    }
  }
  // The loop also ends on a read error, so the iterator's status tells a finished walk from a
  // failed one.
  if (it.status().ok()) return true;
  report->status = it.status();
  report->result = it.status().code() == Status::Code::kInvalidArgument
                       ? CleanupResult::kInvalid
                       : CleanupResult::kUnreadable;
  return false;
}

CleanupReport DeleteChosen(TranslationMemory& tm, std::unique_ptr<TmIterator> it,
                           const CleanupOptions& options,
                           const std::function<bool(const TmEntry&)>& chosen) {
  CleanupReport report;
  const bool walked = WalkForCleanup(tm, *it, options, &report,
                                     [&](EntryId id, const TmEntry& entry) {
                                       if (!chosen(entry)) return;
                                       CleanupChange change;
                                       change.id = id;
                                       // The deleted entry's content is kept in the report.
                                       change.before = entry;
                                       change.deletes = true;
                                       report.changes.push_back(std::move(change));
                                     });
  // The walk ends before the TM changes under it.
  it.reset();
  // When the walk failed, its result is already set and the TM is untouched.
  if (walked) ApplyCleanup(tm, options, &report);
  return report;
}

void ApplyCleanup(TranslationMemory& tm, const CleanupOptions& options, CleanupReport* report) {
  if (tm.HasUncommittedChanges()) {
    report->result = CleanupResult::kUncommitted;
    return;
  }
  std::vector<CleanupChange>& changes = report->changes;
  // When there is any edit, even a dry run goes through the writes below, because only tm.Update
  // gives an edit's outcome (kDuplicate, kEmpty).
  const bool edits = std::any_of(changes.begin(), changes.end(),
                                 [](const CleanupChange& change) { return !change.deletes; });
  // A dry run of deletions only: each one would be made.
  if (options.dryRun && !edits) {
    // Deletions keep their default kDone outcome, so each one counts in `deleted`.
    for (const CleanupChange& change : changes) Count(change, report);
    return;
  }
  const int64_t total = static_cast<int64_t>(changes.size());
  for (int64_t done = 0; done < total; ++done) {
    // With `done` at 0, the callback runs before the first write; a cancel midway rolls back
    // whatever was written.
    if (!GoOn(options, done, total)) return TakeBack(tm, CleanupResult::kCancelled, report);
    CleanupChange& change = changes[static_cast<size_t>(done)];
    change.outcome = change.deletes ? tm.Delete(change.id)
                                    : tm.Update(change.id, change.after, &change.updatedId);
    // kDuplicate and kEmpty leave the entry as it is and the loop goes on; only these two outcomes
    // end the clean-up.
    if (change.outcome == ChangeOutcome::kError || change.outcome == ChangeOutcome::kNotFound) {
      report->tmFailure = tm.LastFailure();
      // TmRefusal reads the failure before TakeBack's rollback, because arguments are evaluated
      // first.
      return TakeBack(tm, TmRefusal(tm), report);
    }
    Count(change, report);
  }
  if (options.dryRun) {
    // The outcomes and counts are known; the changes go back.
    tm.Rollback();
    // The counts stay; the IDs are cleared, since those edits were never committed.
    for (CleanupChange& change : changes) change.updatedId = EntryId();
    return;
  }
  if (!tm.Commit()) {
    report->tmFailure = tm.LastFailure();
    TakeBack(tm, TmRefusal(tm), report);
  }
}
