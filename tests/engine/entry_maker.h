// An entry by its texts, for tests that build TMs entry by entry.

#ifndef TARVENNA_TESTS_ENGINE_ENTRY_MAKER_H_
#define TARVENNA_TESTS_ENGINE_ENTRY_MAKER_H_

#include <string>

#include "engine/tm_entry.h"

inline TmEntry MakeEntry(const std::string& source, const std::string& target,
                         const std::string& type = "", const std::string& id = "") {
  TmEntry entry;
  entry.source = source;
  entry.target = target;
  entry.type = type;
  entry.id = id;
  return entry;
}

#endif  // TARVENNA_TESTS_ENGINE_ENTRY_MAKER_H_
