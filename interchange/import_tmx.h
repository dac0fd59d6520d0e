// ImportTmx: fills the open TM from a TMX document, as other translation
// tools write them (TMX 1.1 to 1.4b; see tmx_reader.h for what is read).
//
// Of each translation unit, the variant that serves the TM's source locale
// best and those that serve its target locale best are taken, by language,
// script and region as BCP 47 matching judges them (language_tag.h): the
// very tag first; "en" serves EN-US, "en-US" serves EN, but "zh-TW" does not
// serve ZH-HANS nor "en-GB" EN-US. Each translation gives an entry of its
// own; a unit without both languages is skipped and counted, and so is one
// whose variant has more than one segment. The unit's tuid becomes the
// entry's ID, and the type and coordinates this program writes as
// properties come back, so that an export followed by an import gives
// every entry back. Each entry goes through AddEntry, with the counts of
// the tab-delimited import; a text the TM's encoding cannot hold is never
// stored altered: its unit counts "with error", and is counted among the
// unrepresentable ones.
//
// All or nothing: a document that is not well-formed, or not TMX, or that
// cannot be read to its end, adds nothing, and the report says where the
// fault is.

#ifndef TARVENNA_INTERCHANGE_IMPORT_TMX_H_
#define TARVENNA_INTERCHANGE_IMPORT_TMX_H_

#include <string>

#include "engine/translation_memory.h"
#include "interchange/interchange_result.h"
#include "interchange/text_file_encoding.h"

ImportReport ImportTmx(TranslationMemory& tm, const std::string& fileName,
                       const ProgressCallback& progress = {});

// Imports the file as TMX when it holds a TMX document, as a tab-delimited
// file when it holds lines, and refuses any other XML document, naming it
// (document_kind.h). A file that cannot be read is reported so.
// `fileEncoding` is that of a tab-delimited file (a TMX document tells its
// own).
ImportReport ImportEntries(TranslationMemory& tm, const std::string& fileName,
                           const ProgressCallback& progress = {},
                           TextFileEncoding fileEncoding = TextFileEncoding::kDetect);

#endif  // TARVENNA_INTERCHANGE_IMPORT_TMX_H_
