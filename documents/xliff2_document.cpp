/*
 * Reads an XLIFF 2 document in one streaming pass and keeps, for each <segment>, the byte offsets
 * of its start tag, its <source> and its <target>, so that fills can be spliced into the original
 * bytes. Xliff2Reader, as the stream's handler, tracks by depth whether it is in a unit, segment,
 * source or target. It pushes a DocumentUnit and a Segment together for each segment, so index n
 * in both lists describes the same segment, and it records each <unit>'s prefix, its ids and any
 * Translation Candidates it already has. Xliff2Document queues edits in a ByteSplice as Fill and
 * Offer are called. Queued candidates become <match> elements only when Written builds the output.
 */
#include "documents/xliff2_document.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "documents/byte_splice.h"
#include "documents/xliff_names.h"
#include "documents/xml_document_text.h"
#include "documents/xml_markup.h"

namespace {

// An element is taken as a unit's Translation Candidates only when its namespace URI equals this
// exactly; a new <mtc:matches> binds its prefix to it.
constexpr char kMatchesNamespace[] = "urn:oasis:names:tc:xliff:matches:2.0";


// Offsets are into the original bytes. A source or target span covers the whole element, from the
// "<" of its start tag to the end of its end tag, so replacing a target drops the old one
// entirely.
struct Segment {
  size_t unit = 0;  // which <unit>
  uint64_t tagStart = 0, tagLength = 0;  // the segment's start tag
  std::string id;  // its own, or one given to it
  uint64_t sourceStart = 0, sourceEnd = 0;
  bool hasTarget = false;
  uint64_t targetStart = 0, targetEnd = 0;
};

struct Unit {
  std::string prefix;         // XLIFF's, as the unit is written: "xlf:" or none
  uint64_t startTagEnd = 0;   // where the unit's content begins
  // Stays 0 when the unit has no child element, since the unit's own start tag always comes first;
  // IndentBefore(0) then gives no indent.
  uint64_t firstChild = 0;    // the start of its first element: its indent
  bool hasMatches = false;    // it has Translation Candidates already
  uint64_t matchesEnd = 0;    // the offset of their end tag
  std::string matchesPrefix;  // the prefix they are written with ("mtc")
  // Holds the unit's own id and every id inside it, so GiveId never picks one already used in this
  // unit.
  std::set<std::string> ids;  // every id used in it
};

// A hit queued by Offer; segment indexes segments_ and units_ alike.
struct Candidate {
  size_t segment;
  UnitFill fill;
};

class Xliff2Document : public TranslatableDocument {
 public:
  // text_ keeps a reference to the member bytes_, not to the moved-from argument; this holds
  // because bytes_ is declared before text_.
  Xliff2Document(std::string bytes, std::vector<DocumentUnit> units, std::vector<Segment> segments,
                 std::vector<Unit> xliffUnits, XmlInput::Form form,
                 const std::string& declaredEncoding)
      : bytes_(std::move(bytes)),
        units_(std::move(units)),
        segments_(std::move(segments)),
        xliffUnits_(std::move(xliffUnits)),
        text_(bytes_, form, declaredEncoding) {}

  std::string FormatName() const override { return "XLIFF 2"; }
  const std::vector<DocumentUnit>& units() const override { return units_; }

  void Fill(size_t unit, const UnitFill& fill) override {
    Segment& segment = segments_[unit];
    if (segment.id.empty()) GiveId(segment);
    const std::string& p = xliffUnits_[segment.unit].prefix;
    const std::string target =
        text_.Encode("<" + p + "target>" + EscapedXml(fill.target, false) + "</" + p + "target>");
    // With "\n    <source>a</source>", a new target is inserted right after "</source>" as "\n
    // <target>…</target>", in the source's indent and the document's line end and encoding.
    if (segment.hasTarget) {
      splice_.Replace(segment.targetStart, segment.targetEnd - segment.targetStart, target);
    } else {
      splice_.Insert(segment.sourceEnd,
                     text_.LineEnd() + text_.IndentBefore(segment.sourceStart) + target);
    }
    // A 100 % hit that needs no review gets "translated"; a 95 % hit, or a 100 % one with
    // needsReview, gets "initial".
    SetAttribute(segment, "state",
                 fill.percent == 100 && !fill.needsReview ? "translated" : "initial");
    // Every filled hit also goes into the candidates.
    Offer(unit, fill);
  }

  void Offer(size_t unit, const UnitFill& fill) override {
    Segment& segment = segments_[unit];
    // The id is needed now, because the <match> written later refers to the segment as "#id".
    if (segment.id.empty()) GiveId(segment);
    candidates_.push_back(Candidate{unit, fill});
  }

  std::string Written() const override {
    // Built on a copy, so the object is left as it was and each call adds the candidates just
    // once.
    ByteSplice splice = splice_;
    for (size_t unit = 0; unit < xliffUnits_.size(); ++unit) AddMatches(unit, splice);
    return splice.Apply(bytes_);
  }

 private:
  // Sets the attribute in the segment's start tag as it is written: its
  // value replaced, or the attribute added after the others.
  void SetAttribute(const Segment& segment, const std::string& name, const std::string& value) {
    const std::string encoded = text_.Encode(EscapedXml(value, true));
    uint64_t at = 0, length = 0;
    // In <segment id="s1" state="initial"> only "initial" is replaced; <segment id="s1"> gets '
    // state="translated"' inserted before its ">".
    if (text_.FindAttributeValue(segment.tagStart, segment.tagLength, name, &at, &length)) {
      splice_.Replace(at, length, encoded);
    } else {
      splice_.Insert(text_.AttributesEnd(segment.tagStart, segment.tagLength),
                     text_.Encode(" " + name + "=\"") + encoded + text_.Encode("\""));
    }
  }

  void GiveId(Segment& segment) {
    Unit& unit = xliffUnits_[segment.unit];
    // Tries tarvenna-1, tarvenna-2, and so on, and takes the first one the unit does not use.
    // Inserting it reserves it, so the next segment without an id gets the next number. Ids are
    // checked per unit, so two units can be given the same one.
    for (int n = 1;; ++n) {
      const std::string id = "tarvenna-" + std::to_string(n);
      if (unit.ids.insert(id).second) {
        segment.id = id;
        SetAttribute(segment, "id", id);
        return;
      }
    }
  }

  // The unit's candidates, in its Translation Candidates.
  void AddMatches(size_t unitIndex, ByteSplice& splice) const {
    const Unit& unit = xliffUnits_[unitIndex];
    std::string matches;
    // The matches module's elements, with its prefix; theirs, with the
    // prefix of XLIFF's core.
    const std::string m = unit.hasMatches ? unit.matchesPrefix : "mtc:";
    const std::string& p = unit.prefix;
    for (const Candidate& candidate : candidates_) {
      const Segment& segment = segments_[candidate.segment];
      if (segment.unit != unitIndex) continue;
      const UnitFill& fill = candidate.fill;
      matches += "<" + m + "match ref=\"#" + EscapedXml(segment.id, true) + "\" matchQuality=\"" +
                 std::to_string(fill.percent) + "\" origin=\"Tarvenna TM\"><" + p + "source>" +
                 EscapedXml(fill.hitSource, false) + "</" + p + "source><" + p + "target>" +
                 EscapedXml(fill.storedTarget, false) + "</" + p + "target></" + m + "match>";
    }
    // A unit without candidates is left as written.
    if (matches.empty()) return;
    if (unit.hasMatches) {
      // New matches go right before the existing element's end tag, after the matches it holds,
      // with no line break between them.
      splice.Insert(unit.matchesEnd, text_.Encode(matches));
      return;
    }
    // The new element becomes the unit's first child, on a line of its own with the indent of the
    // old first child. It declares the mtc prefix itself, so it needs no declaration elsewhere in
    // the document.
    splice.Insert(unit.startTagEnd,
                  text_.LineEnd() + text_.IndentBefore(unit.firstChild) +
                      text_.Encode("<mtc:matches xmlns:mtc=\"" + std::string(kMatchesNamespace) +
                                   "\">" + matches + "</mtc:matches>"));
  }

  std::string bytes_;
  std::vector<DocumentUnit> units_;
  std::vector<Segment> segments_;
  std::vector<Unit> xliffUnits_;
  XmlDocumentText text_;
  ByteSplice splice_;
  std::vector<Candidate> candidates_;
};

class Xliff2Reader : public XmlStream::Handler {
 public:
  XmlStream& stream() { return stream_; }
  std::vector<DocumentUnit>& units() { return units_; }
  std::vector<Segment>& segments() { return segments_; }
  std::vector<Unit>& xliffUnits() { return xliffUnits_; }

 private:
  enum class In { kOther, kUnit, kSegment, kSource, kTarget };

  void StartElement(const char* qualified, const char** attributes) override {
    const std::string name = XliffLocal(qualified);
    const XmlName parted(qualified);
    const size_t depth = stream_.Depth();
    const char* translate = XmlAttribute(attributes, "translate");
    // One entry per open element, popped in EndElement, so translate="no" on a file, group or unit
    // holds for everything below it until an element says otherwise.
    const bool inherited = translatable_.empty() || translatable_.back();
    translatable_.push_back(translate ? std::strcmp(translate, "no") != 0 : inherited);
    // Collects ids only inside a unit. The unit's own id is taken below, since in_ is still kOther
    // at its start tag.
    if (in_ != In::kOther) {
      if (const char* id = XmlAttribute(attributes, "id")) xliffUnits_.back().ids.insert(id);
    }
    const uint64_t tagEnd = stream_.EventOffset() + stream_.EventLength();
    if (in_ == In::kOther && name == "unit") {
      in_ = In::kUnit;
      unitDepth_ = depth;
      xliffUnits_.push_back(Unit());
      xliffUnits_.back().prefix = PrefixOf(qualified);
      xliffUnits_.back().startTagEnd = tagEnd;
      if (const char* id = XmlAttribute(attributes, "id")) xliffUnits_.back().ids.insert(id);
    } else if (in_ == In::kUnit && depth == unitDepth_ + 1) {
      Unit& unit = xliffUnits_.back();
      if (unit.firstChild == 0) unit.firstChild = stream_.EventOffset();
      if (parted.uri == kMatchesNamespace && parted.local == "matches") {
        unit.hasMatches = true;
        unit.matchesPrefix = PrefixOf(qualified);
      }
      if (name == "segment") StartSegment(attributes);
    } else if (in_ == In::kSegment && depth == unitDepth_ + 2) {
      if (name == "source") {
        in_ = In::kSource;
        segments_.back().sourceStart = stream_.EventOffset();
      } else if (name == "target") {
        in_ = In::kTarget;
        segments_.back().hasTarget = true;
        segments_.back().targetStart = stream_.EventOffset();
      }
    } else if (in_ == In::kSource) {
      if (units_.back().skip == UnitSkip::kNone) units_.back().skip = UnitSkip::kInlineCodes;
    }
    // Kept for EndElement: an empty element ends where its start tag ends.
    lastStartEnd_ = tagEnd;
  }

  // Pushes a Segment and a DocumentUnit in step. It clears the target text of the previous segment
  // and reads the state that EndSegment maps, taking "initial" when none is given.
  void StartSegment(const char** attributes) {
    in_ = In::kSegment;
    Segment segment;
    segment.unit = xliffUnits_.size() - 1;
    segment.tagStart = stream_.EventOffset();
    segment.tagLength = stream_.EventLength();
    if (const char* id = XmlAttribute(attributes, "id")) segment.id = id;
    segments_.push_back(segment);
    DocumentUnit unit;
    unit.id = segment.id;
    unit.line = static_cast<int64_t>(stream_.Line());
    if (!translatable_.back()) unit.skip = UnitSkip::kNotTranslatable;
    units_.push_back(unit);
    targetText_.clear();
    const char* state = XmlAttribute(attributes, "state");
    segmentState_ = state ? state : "initial";
  }

  void EndElement(const char* qualified) override {
    const std::string name = XliffLocal(qualified);
    const XmlName parted(qualified);
    const size_t depth = stream_.Depth();
    translatable_.pop_back();
    if (in_ == In::kOther) return;
    // An empty element such as <target/> gives an end event of length 0, so its span ends where
    // its start tag ends and still covers "<target/>".
    const uint64_t end = stream_.EventLength() == 0 ? lastStartEnd_
                                                     : stream_.EventOffset() + stream_.EventLength();
    if (depth == unitDepth_ + 2 && (in_ == In::kSource || in_ == In::kTarget)) {
      if (in_ == In::kSource) segments_.back().sourceEnd = end;
      if (in_ == In::kTarget) segments_.back().targetEnd = end;
      in_ = In::kSegment;
    } else if (depth == unitDepth_ + 1) {
      if (parted.uri == kMatchesNamespace && parted.local == "matches" &&
          xliffUnits_.back().matchesEnd == 0) {
        xliffUnits_.back().matchesEnd = stream_.EventOffset();
      }
      if (name == "segment") EndSegment();
      in_ = In::kUnit;
    } else if (depth == unitDepth_) {
      in_ = In::kOther;
    }
  }

  void EndSegment() {
    // A source of blanks only is skipped as empty. A target of blanks is not a translation. With
    // text, "final" or "reviewed" counts as final, "translated" as translated, and any other
    // state, "initial" included, as a draft.
    DocumentUnit& unit = units_.back();
    if (unit.source.find_first_not_of(" \t\r\n") == std::string::npos &&
        unit.skip == UnitSkip::kNone) {
      unit.skip = UnitSkip::kEmptySource;
    }
    unit.translated = targetText_.find_first_not_of(" \t\r\n") != std::string::npos;
    unit.target = targetText_;
    if (!unit.translated) {
      unit.targetState = TargetState::kNone;
    } else if (segmentState_ == "final" || segmentState_ == "reviewed") {
      unit.targetState = TargetState::kFinal;
    } else {
      unit.targetState =
          segmentState_ == "translated" ? TargetState::kTranslated : TargetState::kDraft;
    }
  }

  // Source text includes text in nested elements such as <pc> and <mrk>, since in_ stays kSource
  // inside them.
  void Text(const char* text, size_t length) override {
    if (in_ == In::kSource) units_.back().source.append(text, length);
    if (in_ == In::kTarget) targetText_.append(text, length);
  }

  XmlStream stream_{this, "XLIFF", "an XLIFF", true};
  std::vector<DocumentUnit> units_;
  std::vector<Segment> segments_;
  std::vector<Unit> xliffUnits_;
  std::vector<bool> translatable_;
  In in_ = In::kOther;
  size_t unitDepth_ = 0;
  uint64_t lastStartEnd_ = 0;
  std::string targetText_;
  std::string segmentState_;  // as the segment says, "initial" when it does not
};

}  // namespace

std::unique_ptr<TranslatableDocument> ReadXliff2Document(std::string bytes,
                                                         XmlReadOutcome* why) {
  Xliff2Reader reader;
  // On a failed read the reason is in `why` and no document is made; the stream's form and
  // declared encoding let the document write in the file's own encoding.
  if (!ReadForSplicing(reader.stream(), bytes, why)) return nullptr;
  const XmlInput::Form form = reader.stream().form();
  const std::string encoding = reader.stream().declaredEncoding();
  return std::make_unique<Xliff2Document>(std::move(bytes), std::move(reader.units()),
                                          std::move(reader.segments()),
                                          std::move(reader.xliffUnits()), form, encoding);
}
