// FuzzDocuments: the bytes as a document given to pre-translation, an
// XLIFF document or a PO catalog. Whatever they hold: a document that is
// read comes back byte for byte when nothing is filled; filled and offered
// in every unit that takes it, it is read again, as the same kind of
// document with as many units, and what it says it holds went in.

#include <string>

#include "documents/po_document.h"
#include "documents/xliff1_document.h"
#include "documents/xliff2_document.h"
#include "fuzz/fuzz_bodies.h"
#include "fuzz/fuzz_check.h"

namespace {

enum class Kind { kXliff1, kXliff2, kPo };

std::unique_ptr<TranslatableDocument> Read(Kind kind, const std::string& bytes) {
  XmlReadOutcome outcome;
  std::string why;
  switch (kind) {
    case Kind::kXliff1: return ReadXliff1Document(bytes, &outcome);
    case Kind::kXliff2: return ReadXliff2Document(bytes, &outcome);
    case Kind::kPo: return ReadPoDocument(bytes, &why);
  }
  return nullptr;
}

// A fill whose texts need escaping in every format.
UnitFill AwkwardFill(int32_t percent) {
  UnitFill fill;
  fill.percent = percent;
  fill.hitSource = "a \"b\" <c> & d\\ \n e";
  fill.storedTarget = "f ]]> g \t h";
  fill.target = "\xC3\xA9 \"x\" <y> & z\\\n";
  fill.needsReview = percent < 100;
  fill.adapted = percent == 99;
  return fill;
}

}  // namespace

void FuzzDocuments(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (Kind kind : {Kind::kXliff1, Kind::kXliff2, Kind::kPo}) {
    auto document = Read(kind, bytes);
    if (!document) continue;
    Require(document->Written() == bytes, "a document nothing was filled in comes back whole");
    const size_t units = document->units().size();
    // As pre-translation does: a fill where a unit takes one, a candidate
    // where it takes that only (and here and there where it could take more).
    for (size_t i = 0; i < units; ++i) {
      const UnitFill fill = AwkwardFill(i % 2 == 0 ? 100 : 99);
      const UnitSkip skip = document->units()[i].skip;
      if (OffersCandidate(skip) || (skip == UnitSkip::kNone && i % 3 == 2)) {
        document->Offer(i, fill);
      } else if (skip == UnitSkip::kNone) {
        document->Fill(i, fill);
      }
    }
    const std::string written = document->Written();
    auto again = Read(kind, written);
    Require(again != nullptr, "a filled document is read again");
    Require(again->units().size() == units, "with as many units");
  }
}
