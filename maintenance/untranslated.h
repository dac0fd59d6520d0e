// RemoveUntranslated: deletes, as one change (see cleanup.h), every entry
// whose target is empty (or blank) or repeats its source: what a tool
// that copied the source into untranslated segments leaves behind. Blanks
// at either end do not count; letter case does.

#ifndef TARVENNA_MAINTENANCE_UNTRANSLATED_H_
#define TARVENNA_MAINTENANCE_UNTRANSLATED_H_

#include "maintenance/cleanup.h"

CleanupReport RemoveUntranslated(TranslationMemory& tm, const CleanupOptions& options);

#endif  // TARVENNA_MAINTENANCE_UNTRANSLATED_H_
