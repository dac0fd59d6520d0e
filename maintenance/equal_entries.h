// Groups of entries with the same source, or the same source and target,
// byte for byte: what the duplicate and inconsistency clean-ups look at.
// One walk of the TM keeps a hash and an ID an entry; only the entries
// whose hashes meet are read again, to compare their texts.

#ifndef TARVENNA_MAINTENANCE_EQUAL_ENTRIES_H_
#define TARVENNA_MAINTENANCE_EQUAL_ENTRIES_H_

#include <cstdint>
#include <vector>

#include "maintenance/cleanup.h"

struct HeldEntry {
  EntryId id;
  TmEntry entry;
  uint32_t order = 0;  // where the walk of the TM met it
};

enum class Sameness { kSource, kSourceAndTarget };

// The groups of two or more entries that are the same as `same` says,
// each in the TM's order, the groups in the order of their first entries.
// False, with `report` saying why, when the walk failed or was cancelled.
bool FindEqualEntries(TranslationMemory& tm, Sameness same, const CleanupOptions& options,
                      CleanupReport* report, std::vector<std::vector<HeldEntry>>* groups);

#endif  // TARVENNA_MAINTENANCE_EQUAL_ENTRIES_H_
