// ImportTabDelimited: fills the open TM from a tab-delimited file, one
// entry per line: Source<TAB>Target[<TAB>ID[<TAB>Type]].

#ifndef TARVENNA_INTERCHANGE_IMPORT_TAB_DELIMITED_H_
#define TARVENNA_INTERCHANGE_IMPORT_TAB_DELIMITED_H_

#include <string>

#include "engine/tm_engine.h"
#include "interchange/interchange_result.h"

// Adds one entry per line, counting each line's outcome, then saves the TM
// once. Runs of TABs count as one separator and leading TABs are skipped,
// so an empty field is lost and the fields behind it move left; a line ends
// at a NUL, and other control bytes but TAB become "?". A line longer than
// any entry could be counts "with error". Should the TM refuse a write, the
// import stops there and nothing of it stays in the TM.
ImportReport ImportTabDelimited(TmEngine& store, const std::string& fileName,
                                const ProgressCallback& progress = {});

#endif  // TARVENNA_INTERCHANGE_IMPORT_TAB_DELIMITED_H_
