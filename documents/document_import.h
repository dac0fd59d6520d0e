// Learning from translated documents: the import of XLIFF documents and PO
// catalogs beside TMX and tab-delimited files.
//
// Of each unit, its source and translation become an entry (its id the
// entry's ID) when the translation has come far enough: by default XLIFF
// targets whose state is translated, final, signed-off or reviewed (an
// XLIFF 1.2 target without a state counts as translated) and PO messages
// translated and not fuzzy; obsolete and plural PO messages are never
// taken. Texts are those of pre-translation: inline codes left out, the
// text inside <g>, <pc> and <mrk> kept, as the TMX import reads segments.
// All or nothing: a document that cannot be read adds nothing.

#ifndef TARVENNA_DOCUMENTS_DOCUMENT_IMPORT_H_
#define TARVENNA_DOCUMENTS_DOCUMENT_IMPORT_H_

#include <string>

#include "engine/translation_memory.h"
#include "interchange/interchange_result.h"
#include "interchange/text_file_encoding.h"

enum class ImportedTranslations {
  kTranslated,  // translated and final (the default)
  kFinal,       // final, signed-off and reviewed only (PO: translated)
  kAll,         // drafts and fuzzy ones too
};

// Imports `fileName`: an XLIFF document or a PO catalog as above, and any
// other file as ImportEntries does (TMX, tab-delimited in `fileEncoding`).
ImportReport ImportFile(TranslationMemory& tm, const std::string& fileName,
                        const ProgressCallback& progress = {},
                        TextFileEncoding fileEncoding = TextFileEncoding::kDetect,
                        ImportedTranslations taken = ImportedTranslations::kTranslated);

#endif  // TARVENNA_DOCUMENTS_DOCUMENT_IMPORT_H_
