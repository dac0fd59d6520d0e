// The walk every export makes over a TM: every entry in the order they were
// added, with its key words and its running number from 1.

#ifndef TARVENNA_INTERCHANGE_ENTRY_WALK_H_
#define TARVENNA_INTERCHANGE_ENTRY_WALK_H_

#include <cstdint>
#include <functional>
#include <string>

#include "engine/translation_memory.h"
#include "interchange/interchange_result.h"

// `history` is null where the TM keeps none.
using EntryVisitor = std::function<void(const TmEntry& entry, const std::string& keyWords,
                                        int32_t number, const EntryHistory* history)>;

// Visits every entry, telling `progress` how many are done now and then.
// False when the walk had to stop early (an entry that cannot be read); the
// entries from there on are not visited.
bool WalkEntries(TranslationMemory& tm, const EntryVisitor& visit,
                 const ProgressCallback& progress);

#endif  // TARVENNA_INTERCHANGE_ENTRY_WALK_H_
