#include "interchange/import_outcomes.h"

#include "interchange/same_file.h"

bool OpenImportFile(TranslationMemory& tm, const std::string& fileName,
                    ImportReport& report, std::unique_ptr<SequentialFile>* file,
                    std::unique_ptr<ImportFileShare>* share) {
  if (!tm.IsOpen()) {
    report.result = ImportResult::kNoTm;
    return false;
  }
  if (IsSameFile(fileName, tm.Name())) {
    report.result = ImportResult::kSameAsTm;
    return false;
  }
  report.status = tm.env()->OpenSequentialFile(fileName, file);
  if (!report.status.ok()) {
    report.result = ImportResult::kCannotOpen;
    return false;
  }
  if (share) {
    FileInfo info;
    const bool sized = tm.env()->Stat(fileName, true, &info).ok() && info.regular;
    *share = std::make_unique<ImportFileShare>(file, sized ? info.size : 0);
  }
  return true;
}

bool CountOutcome(const TranslationMemory& tm, AddOutcome outcome,
                  ImportCounts& counts, int64_t line) {
  switch (outcome) {
    case AddOutcome::kAdded: ++counts.added; return true;
    case AddOutcome::kEmpty: ++counts.empty; return true;
    case AddOutcome::kAlreadyPresent: ++counts.alreadyPresent; return true;
    case AddOutcome::kError: break;
  }
  switch (tm.LastFailure().cause) {
    case TmFailure::Cause::kJournal:
    case TmFailure::Cause::kWrite:
    case TmFailure::Cause::kInUse:
    case TmFailure::Cause::kCancelled:
    case TmFailure::Cause::kClosed:
    case TmFailure::Cause::kReadOnly: return false;
    default:
      ++counts.failed;
      ImportCounts::Note(counts.failedAt, line);
      return true;
  }
}

bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

ImportReport FinishImport(TranslationMemory& tm, ImportReport report) {
  // Stopped while the TM wrote (its journal, at the first line added) is
  // stopped as between two lines.
  if (report.result == ImportResult::kTmFailed &&
      tm.LastFailure().cause == TmFailure::Cause::kCancelled) {
    report.result = ImportResult::kCancelled;
  }
  if (report.result == ImportResult::kCancelled) {
    if (tm.HasUncommittedChanges()) tm.Rollback();
    report.counts.added = 0;
    return report;
  }
  if (report.result == ImportResult::kTmFailed) {
    // Whatever the import added went with the change the failure ended.
    report.tmFailure = tm.LastFailure();
    report.counts.added = 0;
    return report;
  }
  if (!tm.Commit()) {
    // What could not be saved is taken back, so that the TM and the report
    // agree: nothing of this import is in it. (A failed write has done so
    // already; a save kept waiting by readers has not.)
    report.tmFailure = tm.LastFailure();
    if (tm.HasUncommittedChanges()) tm.Rollback();
    report.result = report.tmFailure.cause == TmFailure::Cause::kCancelled
                        ? ImportResult::kCancelled
                        : ImportResult::kNotSaved;
    report.counts.added = 0;
  }
  return report;
}
