/*
 * Puts into words the outcome of a single edit or deletion and the report of a whole clean-up,
 * taking every text from the string table through FormatString. Failures that came from the TM
 * itself go to ChangeFailureText, so they are worded as for any other change.
 */
#include "res/cleanup_texts.h"

#include "res/failure_texts.h"
#include "res/resource_ids.h"

// kDone gives an empty string, meaning there is nothing to show. kError, and any value outside the
// listed cases, leaves the switch and is explained from the TM's failure record.
std::string ChangeOutcomeText(ChangeOutcome outcome, const TmFailure& failure) {
  switch (outcome) {
    case ChangeOutcome::kDone: return "";
    case ChangeOutcome::kNotFound: return FormatString(IDS_ENTRY_GONE, {});
    case ChangeOutcome::kEmpty: return FormatString(IDS_EDIT_NO_WORDS, {});
    case ChangeOutcome::kDuplicate: return FormatString(IDS_EDIT_DUPLICATE, {});
    case ChangeOutcome::kError: break;
  }
  return ChangeFailureText(failure);
}

// Only kDone reaches the counts. Each count is one line, joined by line feeds: 12 deletions with 2
// entries left as duplicates give two lines. The leftover lines appear only when their counts are
// above zero.
std::string CleanupReportText(const CleanupReport& report, bool dryRun, bool replacing) {
  switch (report.result) {
    case CleanupResult::kDone: break;
    case CleanupResult::kCancelled: return FormatString(IDS_CLEANUP_CANCELLED, {});
    case CleanupResult::kInvalid:
      return FormatString(IDS_SEARCH_INVALID, {report.status.message()});
    case CleanupResult::kUnreadable:
      return FormatString(IDS_CLEANUP_UNREADABLE, {report.status.message()});
    case CleanupResult::kUncommitted: return FormatString(IDS_CLEANUP_UNCOMMITTED, {});
    case CleanupResult::kTmFailed: return ChangeFailureText(report.tmFailure);
  }
  std::string text;
  auto line = [&](int id, int64_t count) {
    if (!text.empty()) text += "\n";
    text += FormatString(id, {std::to_string(count)});
  };
  if (replacing) {
    line(dryRun ? IDS_CLEANUP_WOULD_CHANGE : IDS_CLEANUP_CHANGED, report.edited);
  } else {
    line(dryRun ? IDS_CLEANUP_WOULD_DELETE : IDS_CLEANUP_DELETED, report.deleted);
  }
  if (report.leftAsDuplicates > 0) line(IDS_CLEANUP_LEFT_DUPLICATES, report.leftAsDuplicates);
  if (report.leftWithoutWords > 0) line(IDS_CLEANUP_LEFT_NO_WORDS, report.leftWithoutWords);
  return text;
}
