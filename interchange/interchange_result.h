// What an export or an import did, and if it could not finish, why: the
// interchange shows no messages, a program turns these into its own words.

#ifndef TARVENNA_INTERCHANGE_INTERCHANGE_RESULT_H_
#define TARVENNA_INTERCHANGE_INTERCHANGE_RESULT_H_

#include <cstdint>
#include <string>

#include "engine/status.h"

enum class ExportResult {
  kDone,
  kNoTm,             // no TM is open
  kOverTm,           // the file named is the TM itself
  kCannotCreate,     // the file could not be made (status says why)
  kWriteFailed,      // writing it failed, a full disk say (status says why)
  kEntryUnreadable,  // an entry of the TM could not be read: the document
                     // was cut short before it
};

struct ExportReport {
  ExportResult result = ExportResult::kDone;
  Status status;

  bool ok() const { return result == ExportResult::kDone; }
};

// How the lines (or translation units) of an imported file fared.
struct ImportCounts {
  int32_t read = 0;            // lines or units read
  int32_t added = 0;
  int32_t empty = 0;           // no key words in the source
  int32_t alreadyPresent = 0;
  int32_t failed = 0;          // "with error"
  int32_t skipped = 0;         // units without both of the TM's languages
  int32_t unrepresentable = 0; // of the failed: texts the TM's encoding
                               // cannot hold
  int32_t notUtf8 = 0;         // of the failed: lines of a tab-delimited
                               // file for a UTF-8 TM that are not UTF-8
};

enum class ImportResult {
  kDone,          // the whole file was read, and the TM saved
  kNoTm,          // no TM is open
  kSameAsTm,      // the file named is the TM itself
  kCannotOpen,    // the file could not be opened (status says why)
  kReadFailed,    // reading the file failed part way (status says why);
                  // what was read before is added and saved
  kMalformed,     // the file is not what it claims to be (line, column and
                  // detail say where and what); nothing was added
  kTmFailed,      // the TM could not be written: nothing of the import is
                  // in it (the store's LastFailure says why)
  kNotSaved,      // the lines were added but the save failed (likewise)
};

struct ImportReport {
  enum class Format { kTabDelimited, kTmx };
  Format format = Format::kTabDelimited;
  ImportResult result = ImportResult::kDone;
  ImportCounts counts;
  Status status;
  uint64_t line = 0;  // of a kMalformed fault, from 1
  uint64_t column = 0;
  std::string detail;

  bool ok() const { return result == ImportResult::kDone; }
};

#endif  // TARVENNA_INTERCHANGE_INTERCHANGE_RESULT_H_
