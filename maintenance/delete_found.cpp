#include "maintenance/delete_found.h"

CleanupReport DeleteFound(TranslationMemory& tm, const SearchSpec& spec,
                          const CleanupOptions& options) {
  return DeleteChosen(tm, tm.Search(spec), options, [](const TmEntry&) { return true; });
}
