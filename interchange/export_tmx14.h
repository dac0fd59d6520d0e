// ExportTmx14: the whole open TM as one TMX 1.4b document in UTF-8, valid
// against the TMX 1.4 DTD: the second TMX choice beside TMX 1.1, for the
// tools and XML parsers that read only the newer form.
//
// Each entry becomes a <tu> with its ID as tuid (none when it has none),
// its key words, coordinates and type as user-defined properties
// ("x-tarvenna-key", "x-tarvenna-coord", "x-tarvenna-type"), and its
// source and target as <tuv xml:lang=...> with a <seg>. The header names the
// TM's locales and its encoding (o-encoding). A carriage return in a text is
// written as a character reference, so that it reads back as one.

#ifndef TARVENNA_INTERCHANGE_EXPORT_TMX14_H_
#define TARVENNA_INTERCHANGE_EXPORT_TMX14_H_

#include <string>

#include "engine/translation_memory.h"
#include "interchange/interchange_result.h"
#include "interchange/interchange_result.h"

// Writes the document to `fileName` (replacing any file there, never the TM
// itself). Results as ExportOpenTag's.
ExportReport ExportTmx14(TranslationMemory& tm, const std::string& fileName,
                         const char* toolName, const char* toolVersion,
                         bool withKeys, const ProgressCallback& progress = {});

#endif  // TARVENNA_INTERCHANGE_EXPORT_TMX14_H_
