// Xliff1Document: an XLIFF 1.x document (1.2 as most tools write it; 1.0
// and 1.1 alike) given to pre-translation.
//
// Its units are the <trans-unit>s; a unit's text is that of its <source>,
// with the text inside <g> and <mrk> and without the native codes of <ph>,
// <bpt>, <ept>, <it> and <sub>. A unit whose <source> holds any element is
// offered its hit only as an <alt-trans> (a <target> of plain text would
// lose the codes), as is one segmented by <seg-source>. A unit with
// translate="no" (its own, or its group's) is not filled; nor one whose
// <target> holds text, unless its state says the text is not a
// translation yet ("new", "needs-translation": tools copy the source
// there), or overwriting is asked for.
//
// A fill writes the unit's <target> (after its <source>, or in place of
// the one it had) with state "translated" and state-qualifier
// "exact-match" for a 100 % hit, "needs-review-translation" and
// "fuzzy-match" below (or "exact-match" when even 100 % hits are to be
// reviewed); and, as every candidate, an <alt-trans> with the hit's
// match-quality, origin, source and target as stored, and a note when
// the target was adapted to the source's numbers. Both go on lines of
// their own, indented as the unit's <source>.

#ifndef TARVENNA_DOCUMENTS_XLIFF1_DOCUMENT_H_
#define TARVENNA_DOCUMENTS_XLIFF1_DOCUMENT_H_

#include <memory>
#include <string>

#include "documents/translatable_document.h"
#include "interchange/xml_stream.h"

// Reads the XLIFF 1.x document `bytes`; null, with the reason (and its
// place) in `why`, for a document that is not well-formed or cannot be
// written back.
std::unique_ptr<TranslatableDocument> ReadXliff1Document(std::string bytes,
                                                         XmlReadOutcome* why);

#endif  // TARVENNA_DOCUMENTS_XLIFF1_DOCUMENT_H_
