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

// The document in the file `path`; null, with why (its place included),
// for a file that cannot be read or is no document this program fills.
std::unique_ptr<TranslatableDocument> ReadTranslatableDocument(Env* env, const std::string& path,
                                                               std::string* why);

// Writes `document` as pre-translated to `path`, which must not be the file
// it was read from (`from`), nor a TM or a TM's journal: the input is never
// lost to a failed write.
Status WriteTranslatedDocument(Env* env, const TranslatableDocument& document,
                               const std::string& from, const std::string& path);

#endif  // TARVENNA_DOCUMENTS_DOCUMENT_FILE_H_
