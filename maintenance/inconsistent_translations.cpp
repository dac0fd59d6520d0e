#include "maintenance/inconsistent_translations.h"

#include <algorithm>

// Lists sources stored with differing targets. FindEqualEntries groups entries by source alone. A
// failed or cancelled walk passes its result and status through, with `examined` counted up to
// that point.
InconsistencyReport FindInconsistentTranslations(TranslationMemory& tm,
                                                 const CleanupOptions& options) {
  InconsistencyReport report;
  CleanupReport walk;
  std::vector<std::vector<HeldEntry>> groups;
  const bool found = FindEqualEntries(tm, Sameness::kSource, options, &walk, &groups);
  report.examined = walk.examined;
  if (!found) {
    report.result = walk.result;
    report.status = walk.status;
    return report;
  }
  for (std::vector<HeldEntry>& group : groups) {
    const std::string& first = group.front().entry.target;
    // A group is kept only if some target differs from the first entry's; groups whose targets are
    // all identical are dropped.
    if (std::any_of(group.begin(), group.end(),
                    [&](const HeldEntry& held) { return held.entry.target != first; })) {
      report.groups.push_back(std::move(group));
    }
  }
  return report;
}
