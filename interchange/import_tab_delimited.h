// ImportTabDelimited: fills the open TM from a tab-delimited file, one
// entry per line: Source<TAB>Target[<TAB>ID[<TAB>Type]].

#ifndef TARVENNA_INTERCHANGE_IMPORT_TAB_DELIMITED_H_
#define TARVENNA_INTERCHANGE_IMPORT_TAB_DELIMITED_H_

#include <string>

#include "engine/translation_memory.h"
#include "interchange/interchange_result.h"
#include "interchange/text_file_encoding.h"

// Adds one entry per line, counting each line's outcome, then saves the TM
// once. Runs of TABs count as one separator and leading TABs are skipped,
// so an empty field is lost and the fields behind it move left; a line ends
// at a NUL, and other control bytes but TAB become "?". A line longer than
// any entry could be counts "with error". Should the TM refuse a write, the
// import stops there and nothing of it stays in the TM.
//
// The file is read in `fileEncoding`, or in the one it tells
// (text_file_encoding.h), and its texts are converted into the TM's
// encoding; a line that its encoding cannot decode, or that holds a
// character the TM cannot, counts "with error", never stored altered. A
// windows-1252 file goes into a windows-1252 TM byte for byte.
ImportReport ImportTabDelimited(TranslationMemory& tm, const std::string& fileName,
                                const ProgressCallback& progress = {},
                                TextFileEncoding fileEncoding = TextFileEncoding::kDetect);

#endif  // TARVENNA_INTERCHANGE_IMPORT_TAB_DELIMITED_H_
