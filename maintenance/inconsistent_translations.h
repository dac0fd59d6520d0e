// FindInconsistentTranslations: the sources stored with more than one
// target (byte for byte), each with all of its entries, for a translator
// to decide which translation is right. Changes nothing.

#ifndef TARVENNA_MAINTENANCE_INCONSISTENT_TRANSLATIONS_H_
#define TARVENNA_MAINTENANCE_INCONSISTENT_TRANSLATIONS_H_

#include <vector>

#include "maintenance/cleanup.h"
#include "maintenance/equal_entries.h"

struct InconsistencyReport {
  CleanupResult result = CleanupResult::kDone;  // kDone, kCancelled or kUnreadable
  Status status;
  int64_t examined = 0;
  // Each group: the entries of one source, in the TM's order, holding at
  // least two different targets; groups in the order of their first entry.
  std::vector<std::vector<HeldEntry>> groups;

  bool ok() const { return result == CleanupResult::kDone; }
};

InconsistencyReport FindInconsistentTranslations(TranslationMemory& tm,
                                                 const CleanupOptions& options);

#endif  // TARVENNA_MAINTENANCE_INCONSISTENT_TRANSLATIONS_H_
