// ExportFile: the file an export writes, with the checks every export makes
// before it writes a byte and the report it gives at the end.

#ifndef TARVENNA_INTERCHANGE_EXPORT_FILE_H_
#define TARVENNA_INTERCHANGE_EXPORT_FILE_H_

#include <memory>
#include <string>

#include "engine/env.h"
#include "engine/translation_memory.h"
#include "interchange/entry_walk.h"
#include "interchange/interchange_result.h"

class ExportFile {
 public:
  // Creates `fileName` for an export of `tm`, unless no TM is open
  // or the file named is the TM itself, or any other TM or TM journal.
  ExportFile(TranslationMemory& tm, const std::string& fileName);

  // Counts `entry` among the altered ones if the document cannot carry it
  // as it is.
  void Note(const TmEntry& entry);

  bool ok() const { return report_.ok(); }
  const ExportReport& report() const { return report_; }
  WritableFile* get() const { return file_.get(); }

  // Closes the file. `written` is the outcome of the writes, `walk` how
  // the walk over the entries ended; a walk stopped by the user removes
  // the file.
  ExportReport Finish(const Status& written, WalkEnd walk);

 private:
  Env* env_;
  std::string fileName_;
  std::unique_ptr<WritableFile> file_;
  ExportReport report_;
  bool utf8_ = false;
  bool windows1252_ = false;
};

// Whether the file at `path` is a TM or a TM's rollback journal, by its
// first bytes: a file no export may be written over.
bool IsTmOrJournal(Env* env, const std::string& path);

#endif  // TARVENNA_INTERCHANGE_EXPORT_FILE_H_
