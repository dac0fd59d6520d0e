// What an export or an import did, and if it could not finish, why: the
// interchange shows no messages, a program turns these into its own words.

#ifndef TARVENNA_INTERCHANGE_INTERCHANGE_RESULT_H_
#define TARVENNA_INTERCHANGE_INTERCHANGE_RESULT_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/status.h"
#include "engine/tm_failure.h"

// How far an import or an export is: how many lines, units or entries are
// done, and where the whole is known, `part` of `whole` (bytes of the file
// read, entries of the TM written), so that a program can say how much is
// left.
struct ProgressReport {
  int32_t done = 0;
  int64_t part = 0;
  int64_t whole = 0;  // 0: not known
  // The share done in percent, 0 to 100; -1 where the whole is not known.
  int Percent() const {
    if (whole <= 0) return -1;
    return static_cast<int>(std::min<int64_t>(100, part * 100 / whole));
  }
};

// Told now and then during an import or an export how far it is, so that a
// program can show progress and keep its window alive; false stops the
// work (the user cancelled it): an import then takes back everything it
// added, leaving the TM as last saved, and an export removes the part of
// the document it wrote. It must not use the TM.
using ProgressCallback = std::function<bool(const ProgressReport& progress)>;
// How many lines or entries pass between two calls of a ProgressCallback.
constexpr int32_t kProgressInterval = 4096;

enum class ExportResult {
  kDone,
  kNoTm,             // no TM is open
  kOverTm,           // the file named is the TM itself
  kCannotCreate,     // the file could not be made (status says why)
  kWriteFailed,      // writing it failed, a full disk say (status says why)
  kEntryUnreadable,  // an entry of the TM could not be read: the document
                     // was cut short before it
  kOverAnotherTm,    // the file named is a TM, or a TM's journal: an export
                     // never replaces one
  kEncodingNotDeclarable,  // the TM's encoding name cannot stand in an XML
                           // declaration (a damaged or foreign TM)
  kCancelled,        // stopped by its ProgressCallback; no file was left
};

struct ExportReport {
  ExportResult result = ExportResult::kDone;
  Status status;
  // Entries with characters no XML document can carry, written as "?".
  int32_t entriesAltered = 0;
  std::string encoding;  // of kEncodingNotDeclarable: the name at fault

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
  int32_t severalSegments = 0; // units not added: a variant of more than one
                               // segment, which no valid TMX has
  int32_t severalSources = 0;  // units with several texts in the source
                               // language, of which the first was taken
  int32_t severalTargets = 0;  // units with several translations into the
                               // target language, each added as an entry
  int32_t unrepresentable = 0; // of the failed: texts the TM's encoding
                               // cannot hold
  int32_t notInFileEncoding = 0;  // of the failed: lines of a tab-delimited
                                  // file that its encoding cannot decode
  int32_t noWords = 0;         // of the empty: sources of numbers,
                               // punctuation or symbols only

  // Where the first lines of some causes are (in a TMX document, the lines
  // their units begin at), so that a summary can name them.
  static constexpr size_t kLinesNamed = 5;
  std::vector<int64_t> failedAt;
  std::vector<int64_t> unrepresentableAt;
  std::vector<int64_t> notInFileEncodingAt;
  std::vector<int64_t> noWordsAt;
  static void Note(std::vector<int64_t>& at, int64_t line) {
    if (at.size() < kLinesNamed) at.push_back(line);
  }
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
  kNotTmx,        // an XML document of another type, whose root element
                  // detail names; nothing was added
  kTmFailed,      // the TM could not be written: nothing of the import is
                  // in it (tmFailure says why)
  kNotSaved,      // the lines were added but the save failed, and they
                  // were taken back (likewise)
  kCancelled,     // stopped by its ProgressCallback: what it added was taken
                  // back, the TM is as last saved
};

struct ImportReport {
  // kDocument: an XLIFF document or PO catalog, whose units without a
  // translation to take are the `skipped`.
  enum class Format { kTabDelimited, kTmx, kDocument };
  Format format = Format::kTabDelimited;
  std::string fileEncoding;  // of a tab-delimited file, as it was read
  ImportResult result = ImportResult::kDone;
  ImportCounts counts;
  Status status;
  TmFailure tmFailure;  // of kTmFailed and kNotSaved
  uint64_t line = 0;  // of a kMalformed fault, from 1
  uint64_t column = 0;
  std::string detail;

  bool ok() const { return result == ImportResult::kDone; }
};

#endif  // TARVENNA_INTERCHANGE_INTERCHANGE_RESULT_H_
