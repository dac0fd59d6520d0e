#include "maintenance/duplicates.h"

#include <algorithm>

#include "maintenance/equal_entries.h"

// Deletes all but one entry of each group with equal source and target. FindEqualEntries returns
// each group in walk order, so popping the last entry keeps the one the walk met last. The others
// become deletions, which are sorted back into walk order across groups before ApplyCleanup makes
// them.
CleanupReport RemoveDuplicates(TranslationMemory& tm, const CleanupOptions& options) {
  CleanupReport report;
  std::vector<std::vector<HeldEntry>> groups;
  if (!FindEqualEntries(tm, Sameness::kSourceAndTarget, options, &report, &groups)) {
    return report;
  }
  std::vector<HeldEntry> going;
  for (std::vector<HeldEntry>& group : groups) {
    group.pop_back();  // the most recent stays
    for (HeldEntry& held : group) going.push_back(std::move(held));
  }
  // In the TM's order, as every clean-up lists its changes.
  std::sort(going.begin(), going.end(),
            [](const HeldEntry& a, const HeldEntry& b) { return a.order < b.order; });
  for (HeldEntry& held : going) {
    CleanupChange change;
    change.id = held.id;
    change.before = std::move(held.entry);
    change.deletes = true;
    report.changes.push_back(std::move(change));
  }
  ApplyCleanup(tm, options, &report);
  return report;
}
