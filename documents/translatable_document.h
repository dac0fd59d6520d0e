// TranslatableDocument: a document given to pre-translation (an XLIFF or
// PO file), read whole, whose units can be filled or offered a candidate,
// and which is then written out changed in those units only: every byte
// pre-translation does not fill stays as it was.

#ifndef TARVENNA_DOCUMENTS_TRANSLATABLE_DOCUMENT_H_
#define TARVENNA_DOCUMENTS_TRANSLATABLE_DOCUMENT_H_

#include <string>
#include <vector>

#include "documents/document_unit.h"
#include "engine/env.h"

class TranslatableDocument {
 public:
  virtual ~TranslatableDocument() = default;

  // "XLIFF 1.2", "XLIFF 2.0", "PO": for reports.
  virtual std::string FormatName() const = 0;
  virtual const std::vector<DocumentUnit>& units() const = 0;

  // Whether the document can hold the UTF-8 `text` (a PO catalog in a
  // charset that lacks some of its characters cannot); Fill and Offer take
  // only texts it can.
  virtual bool CanHold(const std::string& text) const {
    (void)text;
    return true;
  }

  // Puts `fill` in unit `unit` as its translation, the way the format
  // records one (state, match quality, fuzzy flag), with the hit beside it
  // where the format keeps candidates.
  virtual void Fill(size_t unit, const UnitFill& fill) = 0;
  // Gives unit `unit` the hit as a candidate only, its translation left
  // as it is.
  virtual void Offer(size_t unit, const UnitFill& fill) = 0;

  // The document with what was filled and offered: the bytes it was read
  // from, changed only there.
  virtual std::string Written() const = 0;
};

#endif  // TARVENNA_DOCUMENTS_TRANSLATABLE_DOCUMENT_H_
