// PoDocument: a gettext PO (or POT) catalog given to pre-translation.
//
// Its units are its messages, but for the header (msgid ""), obsolete
// messages (#~), which are left as they are, and plural messages
// (msgid_plural), whose forms the language's rules decide: they are
// counted and not filled. A message whose msgstr holds text is translated
// (a fuzzy one too: a translator's guess is not thrown away), and is
// filled only when overwriting is asked for. A context (msgctxt) is kept
// and plays no part in the query.
//
// A fill writes the msgstr, on one line (lines ending in \n each on one of
// their own, as gettext writes them). A hit below 100 %, one to be
// reviewed, and one whose placeholders differ from those of a format
// string (c-format, python-format, ...) also get the fuzzy flag and the
// hit's source as the previous msgid (#| msgid), as msgmerge writes them,
// so that msgfmt never compiles them unreviewed. Everything else, to the
// byte, stays: comments, wrapping, line ends, other messages.
//
// Only UTF-8 catalogs (and templates, whose charset is still "CHARSET":
// the header then says UTF-8 once a message is filled) can be filled;
// another charset is refused, nothing written.

#ifndef TARVENNA_DOCUMENTS_PO_DOCUMENT_H_
#define TARVENNA_DOCUMENTS_PO_DOCUMENT_H_

#include <memory>
#include <string>

#include "documents/translatable_document.h"

// Reads the catalog `bytes`; null, with why in `why` and where in `line`
// (when given), for one that is not a PO catalog this program can fill.
std::unique_ptr<TranslatableDocument> ReadPoDocument(std::string bytes, std::string* why,
                                                     uint64_t* line = nullptr);

// Whether `bytes` begin as a PO catalog does: comments and blank lines,
// then msgctxt or msgid.
bool LooksLikePo(const std::string& bytes);

#endif  // TARVENNA_DOCUMENTS_PO_DOCUMENT_H_
