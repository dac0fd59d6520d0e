/*
 * Reads an XLIFF 1.2 document for pre-translation and writes fills back into its original bytes.
 * Xliff1Reader follows the element events from XmlStream and tracks which part of a trans-unit it
 * is in. For each unit it records the text, skip reason and existing target in a DocumentUnit, and
 * the byte offsets of its parts in a UnitPlaces, index for index. ReadXliff1Document hands both
 * vectors, the bytes and the form and declared encoding to Xliff1Document. Its Fill and Offer
 * queue edits at those offsets in a ByteSplice, and Written applies them to the unchanged bytes.
 */
#include "documents/xliff1_document.h"

#include <cstring>
#include <vector>

#include "documents/byte_splice.h"
#include "documents/xliff_names.h"
#include "documents/xml_document_text.h"
#include "documents/xml_markup.h"

namespace {

// Elements whose content is a native code, not text.
bool IsNativeCode(const std::string& name) {
  for (const char* code : {"ph", "bpt", "ept", "it", "sub"}) {
    if (name == code) return true;
  }
  return false;
}

// What a unit's bytes tell a writer: where its parts end, and how it is
// indented.
struct UnitPlaces {
  std::string prefix;         // XLIFF's, as the unit is written: "xlf:" or none
  uint64_t sourceStart = 0;   // of <source>'s start tag: its line's indent
  uint64_t sourceEnd = 0;     // after </source>, or </seg-source>
  uint64_t lastChildEnd = 0;  // after the unit's last child element
  bool hasTarget = false;
  // These offsets mean something only when hasTarget is set. They run from the start tag's offset
  // to just after </target>.
  uint64_t targetStart = 0, targetEnd = 0;
};

class Xliff1Document : public TranslatableDocument {
 public:
  Xliff1Document(std::string bytes, std::vector<DocumentUnit> units,
                 std::vector<UnitPlaces> places, XmlInput::Form form,
                 const std::string& declaredEncoding)
      : bytes_(std::move(bytes)),
        units_(std::move(units)),
        places_(std::move(places)),
        text_(bytes_, form, declaredEncoding) {}

  std::string FormatName() const override { return "XLIFF 1.2"; }
  const std::vector<DocumentUnit>& units() const override { return units_; }

  void Fill(size_t unit, const UnitFill& fill) override {
    const UnitPlaces& places = places_[unit];
    // Markup is composed in UTF-8 and then encoded to the document's own form before splicing.
    const std::string target = Encoded(TargetElement(fill, places.prefix));
    if (places.hasTarget) {
      // An existing target is replaced whole, start tag and attributes included.
      splice_.Replace(places.targetStart, places.targetEnd - places.targetStart, target);
    } else {
      // A new target goes right after </source> (or </seg-source>), on a line of its own with the
      // source's indent.
      splice_.Insert(places.sourceEnd, text_.LineEnd() + Indent(places) + target);
    }
    // Every filled unit also gets the hit as a candidate.
    Offer(unit, fill);
  }

  void Offer(size_t unit, const UnitFill& fill) override {
    const UnitPlaces& places = places_[unit];
    splice_.Insert(places.lastChildEnd,
                   text_.LineEnd() + Indent(places) + Encoded(Candidate(fill, places.prefix)));
  }

  // bytes_ is never modified, so Written can be called again and gives the same result.
  std::string Written() const override { return splice_.Apply(bytes_); }

 private:
  std::string Indent(const UnitPlaces& places) const {
    return text_.IndentBefore(places.sourceStart);
  }
  std::string Encoded(const std::string& utf8Markup) const { return text_.Encode(utf8Markup); }

  static std::string TargetElement(const UnitFill& fill, const std::string& p) {
    const bool exact = fill.percent == 100;
    // The target is "translated" only for an exact hit not marked for review. A 100 % hit with
    // review asked gets needs-review-translation and exact-match; a 92 % hit gets
    // needs-review-translation and fuzzy-match.
    const std::string state = exact && !fill.needsReview ? "translated" : "needs-review-translation";
    return "<" + p + "target state=\"" + state + "\" state-qualifier=\"" +
           (exact ? "exact-match" : "fuzzy-match") + "\">" + EscapedXml(fill.target, false) +
           "</" + p + "target>";
  }

  // The hit as stored, with its score; a note says when the target was
  // adapted to the source's numbers.
  static std::string Candidate(const UnitFill& fill, const std::string& p) {
    // The candidate records the stored source and target without adaptation. The adapted text
    // appears only in the note.
    std::string markup = "<" + p + "alt-trans match-quality=\"" + std::to_string(fill.percent) +
                         "\" origin=\"Tarvenna TM\"><" + p + "source>" +
                         EscapedXml(fill.hitSource, false) + "</" + p + "source><" + p + "target>" +
                         EscapedXml(fill.storedTarget, false) + "</" + p + "target>";
    if (fill.adapted) {
      markup += "<" + p + "note from=\"Tarvenna TM\">Numbers adapted to the source: " +
                EscapedXml(fill.target, false) + "</" + p + "note>";
    }
    return markup + "</" + p + "alt-trans>";
  }

  std::string bytes_;
  std::vector<DocumentUnit> units_;
  std::vector<UnitPlaces> places_;
  XmlDocumentText text_;
  ByteSplice splice_;
};

// Reads the units and their places as expat streams through the document.
class Xliff1Reader : public XmlStream::Handler {
 public:
  XmlStream& stream() { return stream_; }
  std::vector<DocumentUnit>& units() { return units_; }
  std::vector<UnitPlaces>& places() { return places_; }

 private:
  enum class In { kOther, kUnit, kSource, kTarget };

  void StartElement(const char* qualified, const char** attributes) override {
    const size_t depth = stream_.Depth();  // this element's, from 1
    const std::string name = XliffLocal(qualified);
    // Only the root element is checked: any other name there stops the read as malformed.
    if (depth == 1 && name != "xliff") {
      stream_.Stop(XmlReadOutcome::Result::kMalformed,
                   "this is no XLIFF document: its root element is <" +
                       XmlName(qualified).Written() + ">");
      return;
    }
    const char* translate = XmlAttribute(attributes, "translate");
    const bool inherited = translatable_.empty() || translatable_.back();
    // Any translate value but "no" means yes, and an absent attribute inherits the parent's value
    // (true at the root). One entry is pushed per element and popped in EndElement.
    translatable_.push_back(translate ? std::strcmp(translate, "no") != 0 : inherited);
    if (in_ == In::kOther && name == "trans-unit") {
      StartUnit(attributes);
      // The unit's own prefix is kept so that inserted elements use the same one.
      places_.back().prefix = PrefixOf(qualified);
    } else if (in_ == In::kUnit && depth == unitDepth_ + 1) {
      StartChild(name, attributes);
    } else if (in_ == In::kSource || in_ == In::kTarget) {
      // Inside the source or target: codes, and text that is marked up.
      if (in_ == In::kSource && units_.back().skip == UnitSkip::kNone) {
        units_.back().skip = UnitSkip::kInlineCodes;
      }
      // Only the outermost native code sets the depth. Nested codes, sub included, stay skipped
      // until that one closes.
      if (IsNativeCode(name) && codeDepth_ == 0) codeDepth_ = depth;
    }
  }

  void StartUnit(const char** attributes) {
    in_ = In::kUnit;
    unitDepth_ = stream_.Depth();
    DocumentUnit unit;
    if (const char* id = XmlAttribute(attributes, "id")) unit.id = id;
    unit.line = static_cast<int64_t>(stream_.Line());
    if (!translatable_.back()) unit.skip = UnitSkip::kNotTranslatable;
    units_.push_back(unit);
    places_.push_back(UnitPlaces());
    targetText_.clear();
    targetState_.clear();
  }

  void StartChild(const std::string& name, const char** attributes) {
    UnitPlaces& places = places_.back();
    if (name == "source") {
      in_ = In::kSource;
      // Source's start offset is kept so that inserted lines can copy its line's indent.
      places.sourceStart = stream_.EventOffset();
    } else if (name == "seg-source") {
      // seg-source does not set in_, so its text is not read as source. Its end still sets
      // sourceEnd, so a new target goes after it.
      if (units_.back().skip == UnitSkip::kNone) units_.back().skip = UnitSkip::kSegmented;
    } else if (name == "target") {
      in_ = In::kTarget;
      places.hasTarget = true;
      places.targetStart = stream_.EventOffset();
      const char* state = XmlAttribute(attributes, "state");
      targetState_ = state ? state : "";
    }
    // The end of every child's start tag is kept for the case where that child proves empty.
    childStartEnd_ = stream_.EventOffset() + stream_.EventLength();
  }

  void EndElement(const char* qualified) override {
    const std::string name = XliffLocal(qualified);
    const size_t depth = stream_.Depth();
    translatable_.pop_back();
    if (codeDepth_ == depth) codeDepth_ = 0;
    if (in_ == In::kOther) return;
    // An empty element ends where its start tag does.
    const uint64_t end = stream_.EventLength() == 0 ? childStartEnd_
                                                     : stream_.EventOffset() + stream_.EventLength();
    if (depth == unitDepth_ + 1) {
      EndChild(name, end);
    } else if (depth == unitDepth_ && name == "trans-unit") {
      EndUnit();
    }
  }

  void EndChild(const std::string& name, uint64_t end) {
    UnitPlaces& places = places_.back();
    // Elements of other vocabularies come last in a unit: candidates go
    // before them.
    if (!name.empty()) places.lastChildEnd = end;
    if (name == "source" || name == "seg-source") places.sourceEnd = end;
    if (name == "target") places.targetEnd = end;
    in_ = In::kUnit;
  }

  void EndUnit() {
    in_ = In::kOther;
    DocumentUnit& unit = units_.back();
    // A source of only whitespace is skipped as empty only when no other skip reason holds.
    if (unit.source.find_first_not_of(" \t\r\n") == std::string::npos &&
        unit.skip == UnitSkip::kNone) {
      unit.skip = UnitSkip::kEmptySource;
    }
    const bool holdsText = targetText_.find_first_not_of(" \t\r\n") != std::string::npos;
    // A target with text but state "new" or "needs-translation" is not counted as translated, so
    // it may be filled.
    const bool notYet = targetState_ == "new" || targetState_ == "needs-translation";
    unit.translated = holdsText && !notYet;
    unit.target = targetText_;
    // A unit without target text gets kNone whatever its state attribute says.
    unit.targetState = !holdsText ? TargetState::kNone : StateOf(targetState_);
  }

  static TargetState StateOf(const std::string& state) {
    // An absent state counts as translated, and any unlisted state as a draft:
    // needs-review-translation gives kDraft.
    if (state == "final" || state == "signed-off") return TargetState::kFinal;
    if (state.empty() || state == "translated") return TargetState::kTranslated;
    return TargetState::kDraft;
  }

  void Text(const char* text, size_t length) override {
    // Text inside markup that is not a native code is still appended. Only native-code content is
    // left out.
    if (in_ == In::kSource && codeDepth_ == 0) units_.back().source.append(text, length);
    if (in_ == In::kTarget && codeDepth_ == 0) targetText_.append(text, length);
  }

  XmlStream stream_{this, "XLIFF", "an XLIFF", true};
  std::vector<DocumentUnit> units_;
  std::vector<UnitPlaces> places_;
  std::vector<bool> translatable_;  // of each open element
  In in_ = In::kOther;
  size_t unitDepth_ = 0;
  size_t codeDepth_ = 0;  // of the native code the source stands in; 0: none
  uint64_t childStartEnd_ = 0;
  std::string targetText_;
  std::string targetState_;
};

}  // namespace

std::unique_ptr<TranslatableDocument> ReadXliff1Document(std::string bytes,
                                                         XmlReadOutcome* why) {
  Xliff1Reader reader;
  // On failure, ReadForSplicing is left to fill `why`, and no document is made.
  if (!ReadForSplicing(reader.stream(), bytes, why)) return nullptr;
  // Form and encoding are read before the reader's vectors are moved out.
  const XmlInput::Form form = reader.stream().form();
  const std::string encoding = reader.stream().declaredEncoding();
  return std::make_unique<Xliff1Document>(std::move(bytes), std::move(reader.units()),
                                          std::move(reader.places()), form, encoding);
}
