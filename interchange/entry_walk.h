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

// How a walk ended.
enum class WalkEnd {
  kAll,         // every entry visited
  kUnreadable,  // stopped at an entry that cannot be read
  kStopped,     // stopped by `progress`
};

// Visits every entry, telling `progress` how many are done now and then;
// the entries from where the walk stopped on are not visited.
WalkEnd WalkEntries(TranslationMemory& tm, const EntryVisitor& visit,
                    const ProgressCallback& progress);

#endif  // TARVENNA_INTERCHANGE_ENTRY_WALK_H_
