#include "maintenance/delete_found.h"

// Deletes every entry the filter's search finds, choosing all of them, through DeleteChosen.
CleanupReport DeleteFound(TranslationMemory& tm, const SearchFilter& filter,
                          const CleanupOptions& options) {
  return DeleteChosen(tm, tm.Search(filter), options, [](const TmEntry&) { return true; });
}
