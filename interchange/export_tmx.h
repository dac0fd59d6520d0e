// ExportTmx: the whole open TM as one TMX 1.1 document in UTF-16
// little-endian after a byte-order mark, with CR LF line ends: one tu per
// entry, with its key words, coordinates and type as properties.

#ifndef TARVENNA_INTERCHANGE_EXPORT_TMX_H_
#define TARVENNA_INTERCHANGE_EXPORT_TMX_H_

#include <string>

#include "engine/translation_memory.h"
#include "interchange/interchange_result.h"
#include "interchange/interchange_result.h"

// Writes the document to `fileName` (replacing any file there, never the TM
// itself). Results as ExportOpenTag's.
ExportReport ExportTmx(TranslationMemory& tm, const std::string& fileName,
                       const char* toolName, const char* toolVersion,
                       bool withKeys, const ProgressCallback& progress = {});

#endif  // TARVENNA_INTERCHANGE_EXPORT_TMX_H_
