// ExportOpenTag: the whole open TM as one OpenTag 1.2 document.
//
// The texts are written in the encoding the TM header names, with CR LF line
// ends on every platform; each entry becomes a grp element with its id (its
// own, or its position from 1), type and coord attributes, its key words as
// a tmkey property when asked, and its source and target paragraphs.

#ifndef TARVENNA_INTERCHANGE_EXPORT_OPENTAG_H_
#define TARVENNA_INTERCHANGE_EXPORT_OPENTAG_H_

#include <string>

#include "engine/translation_memory.h"
#include "interchange/interchange_result.h"
#include "interchange/interchange_result.h"

// Writes the document to `fileName` (replacing any file there, never the TM
// itself). A document cut short by an entry that cannot be read, or by a
// failed write, is reported as such.
ExportReport ExportOpenTag(TranslationMemory& tm, const std::string& fileName,
                           const char* toolName, bool withKeys,
                           const ProgressCallback& progress = {});

#endif  // TARVENNA_INTERCHANGE_EXPORT_OPENTAG_H_
