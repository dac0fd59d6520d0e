// Reading a document given to pre-translation, known by its content (an
// XLIFF document, or a PO catalog), and writing the pre-translated one.

#ifndef TARVENNA_DOCUMENTS_DOCUMENT_FILE_H_
#define TARVENNA_DOCUMENTS_DOCUMENT_FILE_H_

#include <memory>
#include <string>

#include "documents/translatable_document.h"
#include "engine/env.h"

// Far beyond any document translators are given; a larger file is refused
// rather than held.
constexpr uint64_t kMaxDocumentBytes = 512ull * 1024 * 1024;

// Why a file is no document this program reads, and where, when the fault
// has a place.
struct DocumentFault {
  std::string detail;
  uint64_t line = 0;    // from 1; 0: no place
  uint64_t column = 0;  // from 1; 0: the line as a whole
  bool cannotRead = false;  // the file itself could not be read
  // "line 3, column 7: detail", "line 3: detail", or the detail alone.
  std::string Text() const;
};

// The document in the file `path`; null, with why in `fault`, for a file
// that cannot be read or is no document this program reads.
std::unique_ptr<TranslatableDocument> ReadTranslatableDocument(Env* env, const std::string& path,
                                                               DocumentFault* fault);
// The same, the fault told as its Text().
std::unique_ptr<TranslatableDocument> ReadTranslatableDocument(Env* env, const std::string& path,
                                                               std::string* why);

// Writes `document` as pre-translated to `path`, which must not be the file
// it was read from (`from`), nor a TM or a TM's journal: the input is never
// lost to a failed write.
Status WriteTranslatedDocument(Env* env, const TranslatableDocument& document,
                               const std::string& from, const std::string& path);

#endif  // TARVENNA_DOCUMENTS_DOCUMENT_FILE_H_
