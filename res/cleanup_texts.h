// The words for what an edit, a deletion or a clean-up did, or why it did
// not, shared by the desktop program and the command-line tool. UTF-8.

#ifndef TARVENNA_RES_CLEANUP_TEXTS_H_
#define TARVENNA_RES_CLEANUP_TEXTS_H_

#include <string>

#include "engine/translation_memory.h"
#include "maintenance/cleanup.h"

// Why an edit or a deletion answered `outcome` (not kDone); `failure` is
// the TM's LastFailure(), for kError.
std::string ChangeOutcomeText(ChangeOutcome outcome, const TmFailure& failure);

// What a clean-up did (or, in a dry run, would do): its counts, a line
// each, of the changed entries for a replacement, else of the deleted; or
// why it did nothing.
std::string CleanupReportText(const CleanupReport& report, bool dryRun, bool replacing);

#endif  // TARVENNA_RES_CLEANUP_TEXTS_H_
