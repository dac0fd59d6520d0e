// Xliff2Document: an XLIFF 2.0 or 2.1 document given to pre-translation.
//
// Its units are the <segment>s of its <unit>s; a segment's text is that of
// its <source>, with the text inside <pc> and <mrk>. A segment whose
// source holds any element (<ph/>, <pc>, <sc/>, <ec/>, <mrk>, <cp/>) is
// offered its hit only as a candidate, as is one in a unit, group or file
// with translate="no" not filled at all; one whose <target> holds text is
// translated, and filled only when overwriting is asked for.
//
// A fill writes the segment's <target> (after its <source>, or in place of
// the one it had) and its state: "translated" for a 100 % hit, "initial"
// (a draft) below or when 100 % hits are to be reviewed. Every hit also
// goes into the unit's Translation Candidates (<mtc:matches>, as the
// unit's first element, or into the one it has), with its matchQuality,
// origin, and source and target as stored, referring to its segment by id
// (a segment without one gets one the unit does not use).

#ifndef TARVENNA_DOCUMENTS_XLIFF2_DOCUMENT_H_
#define TARVENNA_DOCUMENTS_XLIFF2_DOCUMENT_H_

#include <memory>
#include <string>

#include "documents/translatable_document.h"
#include "interchange/xml_stream.h"

std::unique_ptr<TranslatableDocument> ReadXliff2Document(std::string bytes,
                                                         XmlReadOutcome* why);

#endif  // TARVENNA_DOCUMENTS_XLIFF2_DOCUMENT_H_
