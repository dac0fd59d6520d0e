// What both imports do at their start, with each entry's outcome, and at
// their end.

#ifndef TARVENNA_INTERCHANGE_IMPORT_OUTCOMES_H_
#define TARVENNA_INTERCHANGE_IMPORT_OUTCOMES_H_

#include <memory>
#include <string>

#include "engine/env.h"
#include "engine/translation_memory.h"
#include "interchange/import_file_share.h"
#include "interchange/interchange_result.h"

// Opens the file to import into the open TM. False, with the result in
// `report`, when no TM is open, the file is the TM itself (read as entries,
// it would grow without end while it is read) or it cannot be opened.
// With `share`, the file is read through a count of its bytes, which
// *share then tells.
bool OpenImportFile(TranslationMemory& tm, const std::string& fileName,
                    ImportReport& report, std::unique_ptr<SequentialFile>* file,
                    std::unique_ptr<ImportFileShare>* share = nullptr);

// Counts `outcome` of the entry from line `line`. False when the TM itself
// failed (a write refused, the journal not made) rather than the entry: the
// import must stop, and what it added is gone with the change the failure
// ended.
bool CountOutcome(const TranslationMemory& tm, AddOutcome outcome,
                  ImportCounts& counts, int64_t line);

// Whether a text holds nothing but white space: an empty source, rather
// than one without words (numbers, punctuation, symbols).
bool IsBlankText(const std::string& text);

// Saves the TM once every entry is in, unless the import stopped because
// the TM failed, or was cancelled: then everything it added is taken back.
ImportReport FinishImport(TranslationMemory& tm, ImportReport report);

#endif  // TARVENNA_INTERCHANGE_IMPORT_OUTCOMES_H_
