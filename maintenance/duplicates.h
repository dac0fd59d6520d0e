// RemoveDuplicates: of the entries with the same source and the same
// target (byte for byte; their types, IDs and positions aside), keeps the
// one added last, the most recent translation, and deletes the others, as
// one change (see cleanup.h).

#ifndef TARVENNA_MAINTENANCE_DUPLICATES_H_
#define TARVENNA_MAINTENANCE_DUPLICATES_H_

#include "maintenance/cleanup.h"

CleanupReport RemoveDuplicates(TranslationMemory& tm, const CleanupOptions& options);

#endif  // TARVENNA_MAINTENANCE_DUPLICATES_H_
