#include "maintenance/delete_found.h"

CleanupReport DeleteFound(TranslationMemory& tm, const SearchSpec& spec,
                          const CleanupOptions& options) {
  CleanupReport report;
  auto it = tm.Search(spec);
  const bool walked = WalkForCleanup(tm, *it, options, &report,
                                     [&](EntryId id, const TmEntry& entry) {
                                       CleanupChange change;
                                       change.id = id;
                                       change.before = entry;
                                       change.deletes = true;
                                       report.changes.push_back(std::move(change));
                                     });
  it.reset();
  if (walked) ApplyCleanup(tm, options, &report);
  return report;
}
