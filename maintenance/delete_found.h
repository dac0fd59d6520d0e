// DeleteFound: deletes every entry a search finds, as one change (see
// cleanup.h).

#ifndef TARVENNA_MAINTENANCE_DELETE_FOUND_H_
#define TARVENNA_MAINTENANCE_DELETE_FOUND_H_

#include "maintenance/cleanup.h"

CleanupReport DeleteFound(TranslationMemory& tm, const SearchFilter& filter,
                          const CleanupOptions& options);

#endif  // TARVENNA_MAINTENANCE_DELETE_FOUND_H_
