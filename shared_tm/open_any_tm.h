// OpenAnyTm: opens the TM a name names, whatever keeps it: a shared TM for a
// PostgreSQL address (shared_tm_address.h), a TM file for anything else.
// What the tool and the program open every TM through.

#ifndef TARVENNA_SHARED_TM_OPEN_ANY_TM_H_
#define TARVENNA_SHARED_TM_OPEN_ANY_TM_H_

#include <memory>
#include <string>

#include "engine/translation_memory.h"

OpenResult OpenAnyTm(const std::string& name, const TmOpenOptions& options,
                  std::unique_ptr<TranslationMemory>* tm, TmFailure* failure = nullptr);

// Whether this build can open shared TMs (one without libpq cannot).
bool SharedTmsAvailable();

#endif  // TARVENNA_SHARED_TM_OPEN_ANY_TM_H_
