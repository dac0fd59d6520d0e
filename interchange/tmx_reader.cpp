/*
 * Streams a TMX document through XmlStream and turns its events into TmxUnit values, handing each
 * to the caller's unit handler as its </tu> closes. Reader keeps a stack of element kinds: each
 * start classifies the element by its parent's kind and pushes it, each end pops it, and text is
 * routed by the kind on top. The header handler is called at most once, at <header> or else at
 * <body>, so before any unit. One TmxUnit is reset at each <tu> while its count runs on; inline
 * codes are tracked by depth so their text is dropped unless it is short white space.
 */
#include "interchange/tmx_reader.h"

#include <cstring>

#include "interchange/xml_stream.h"

namespace {

using Outcome = TmxReader::Outcome;

// Checked before each new <tuv> or <prop> is added, so a unit holds at most this many of each.
constexpr size_t kMaxVariants = 10000;  // and properties, of one unit

// What an element is to the reader, by its name and place.
enum class Kind {
  kOther,    // read past
  kTmx,
  kHeader,
  kBody,
  kUnit,     // <tu>
  kProperty, // <prop> of a <tu>
  kVariant,  // <tuv>
  kSegment,  // <seg>
  kMarked,   // <hi>, or an element unknown inside a segment: text kept
  kCode,     // <bpt>, <ept>, <it>, <ph>, <ut>, <sub> and what is in them
};

// attributes is expat's null-terminated array of name, value pairs; gives the value of the first
// name that matches, or null.
const char* Attribute(const char** attributes, const char* name) {
  for (int i = 0; attributes[i]; i += 2) {
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  }
  return nullptr;
}

bool IsInlineCode(const char* name) {
  for (const char* code : {"bpt", "ept", "it", "ph", "ut", "sub"}) {
    if (std::strcmp(name, code) == 0) return true;
  }
  return false;
}

// The handler XmlStream calls for each event; the handlers are held by reference, which holds
// because Reader lives only inside TmxReader::Read.
class Reader : public XmlStream::Handler {
 public:
  Reader(const TmxReader::HeaderHandler& onHeader, const TmxReader::UnitHandler& onUnit)
      : onHeader_(onHeader), onUnit_(onUnit) {}

  Outcome Run(SequentialFile& file) { return stream_.Read(file); }

 private:
  void StartElement(const char* name, const char** attributes) override;
  void EndElement(const char* name) override;
  void Text(const char* text, size_t length) override;

  bool WithinBounds(Kind kind);
  void EndCode();
  void Stop(Outcome::Result result, const std::string& detail) { stream_.Stop(result, detail); }
  void GiveHeader();
  Kind KindOf(const char* name, const char** attributes);

  const TmxReader::HeaderHandler& onHeader_;
  const TmxReader::UnitHandler& onUnit_;
  XmlStream stream_{this, "TMX", "a TMX"};
  std::vector<Kind> open_;  // the elements the parser stands in
  TmxHeader header_;
  bool headerGiven_ = false;
  TmxUnit unit_;
  std::string propertyType_;
  std::string propertyText_;
  // The native text of the inline code the segment stands in (held only
  // while it is white space, which it may stand for).
  size_t codeDepth_ = 0;  // of the outermost code element, 0: none
  std::string codeText_;
  bool codeIsSpace_ = true;
};

// An element out of its place is kOther, and the default case makes everything below a kOther,
// <header> or <prop> kOther too, so it is read past.
Kind Reader::KindOf(const char* name, const char** attributes) {
  if (open_.empty()) {
    if (std::strcmp(name, "tmx") != 0) {
      Stop(Outcome::Result::kMalformed,
           std::string("this is no TMX document: its root element is <") + name +
               ">, not <tmx>");
      return Kind::kOther;
    }
    if (const char* version = Attribute(attributes, "version")) {
      header_.version = version;
    }
    return Kind::kTmx;
  }
  switch (open_.back()) {
    case Kind::kTmx:
      if (std::strcmp(name, "header") == 0) return Kind::kHeader;
      if (std::strcmp(name, "body") == 0) return Kind::kBody;
      return Kind::kOther;
    case Kind::kBody:
      return std::strcmp(name, "tu") == 0 ? Kind::kUnit : Kind::kOther;
    case Kind::kUnit:
      if (std::strcmp(name, "prop") == 0) return Kind::kProperty;
      if (std::strcmp(name, "tuv") == 0) return Kind::kVariant;
      return Kind::kOther;
    case Kind::kVariant:
      return std::strcmp(name, "seg") == 0 ? Kind::kSegment : Kind::kOther;
    case Kind::kSegment:
    case Kind::kMarked:
      // An unknown element inside a segment keeps its text as kMarked; anything inside a code is
      // code.
      return IsInlineCode(name) ? Kind::kCode : Kind::kMarked;
    case Kind::kCode:
      return Kind::kCode;
    default:
      return Kind::kOther;
  }
}

// Also false when the stream has stopped for another reason, so StartElement pushes nothing after
// a stop.
bool Reader::WithinBounds(Kind kind) {
  if ((kind == Kind::kVariant && unit_.variants.size() >= kMaxVariants) ||
      (kind == Kind::kProperty && unit_.properties.size() >= kMaxVariants)) {
    Stop(Outcome::Result::kMalformed,
         "a unit with more than " + std::to_string(kMaxVariants) +
             " variants or properties, which no TMX document needs");
  }
  return !stream_.stopped();
}

void Reader::StartElement(const char* name, const char** attributes) {
  const Kind kind = KindOf(name, attributes);
  if (stream_.stopped() || !WithinBounds(kind)) return;
  switch (kind) {
    case Kind::kHeader:
      if (const char* tool = Attribute(attributes, "creationtool")) {
        header_.creationTool = tool;
      }
      if (const char* source = Attribute(attributes, "srclang")) {
        header_.sourceLanguage = source;
      }
      // Given at the header's start, after its attributes are taken; <body> calls it too for a
      // document with no <header>.
      GiveHeader();
      break;
    case Kind::kBody:
      GiveHeader();
      break;
    case Kind::kUnit: {
      // The count survives the reset: unit_.number starts at 0, so the first <tu> is 1, the second
      // 2.
      const int64_t number = unit_.number + 1;
      unit_ = TmxUnit();
      unit_.number = number;
      unit_.line = static_cast<int64_t>(stream_.Line());
      if (const char* tuid = Attribute(attributes, "tuid")) {
        unit_.hasTuid = true;
        unit_.tuid = tuid;
      }
      const std::pair<const char*, std::string*> history[] = {
          {"creationdate", &unit_.creationDate},
          {"creationid", &unit_.creationId},
          {"changedate", &unit_.changeDate},
          {"changeid", &unit_.changeId}};
      // Only attributes present overwrite; the rest stay empty from the reset above.
      for (const auto& [name, field] : history) {
        if (const char* value = Attribute(attributes, name)) *field = value;
      }
      break;
    }
    case Kind::kProperty: {
      const char* type = Attribute(attributes, "type");
      propertyType_ = type ? type : "";
      propertyText_.clear();
      break;
    }
    case Kind::kVariant: {
      const char* language = Attribute(attributes, "xml:lang");
      if (!language) language = Attribute(attributes, "lang");
      unit_.variants.push_back(TmxVariant());
      unit_.variants.back().language = language ? language : "";
      break;
    }
    case Kind::kSegment:
      // Every <seg> of a variant appends to the same text; the count lets a caller see more than
      // one.
      ++unit_.variants.back().segments;
      break;
    case Kind::kCode:
      // Codes nested in a code leave the outermost one's state alone.
      if (codeDepth_ == 0) {
        codeDepth_ = open_.size() + 1;
        codeText_.clear();
        codeIsSpace_ = true;
      }
      break;
    default:
      break;
  }
  open_.push_back(kind);
}

// A code whose native text is only white space stands for that space (a
// TAB or line break the tool kept out of the text): it stays in the
// segment, or "1.<ph>\t</ph>Touch" would become "1.Touch".
void Reader::EndCode() {
  if (open_.size() + 1 != codeDepth_) return;
  codeDepth_ = 0;
  // Run after the pop, so the top of open_ is the segment or marked parent and Text routes the
  // kept space into the last variant; for "<ph>\t</ph>" it appends "\t".
  if (codeIsSpace_ && !codeText_.empty() && !unit_.variants.empty()) {
    Text(codeText_.data(), codeText_.size());
  }
}

void Reader::EndElement(const char*) {
  if (open_.empty()) return;
  const Kind kind = open_.back();
  open_.pop_back();
  if (kind == Kind::kCode) {
    EndCode();
  } else if (kind == Kind::kProperty) {
    // Added at the end, as expat may hand a property's text in several pieces.
    unit_.properties.emplace_back(propertyType_, propertyText_);
  } else if (kind == Kind::kUnit && !onUnit_(unit_)) {
    Stop(Outcome::Result::kStopped, std::string());
  }
}

void Reader::Text(const char* text, size_t length) {
  if (open_.empty()) return;
  const Kind kind = open_.back();
  if (kind == Kind::kCode) {
    // Once a piece is not all white space, or the held text would pass 64 bytes, the flag stays
    // false until the next outermost code starts.
    codeIsSpace_ = codeIsSpace_ && codeText_.size() + length <= 64 &&
                   std::strspn(text, " \t\r\n") >= length;
    if (codeIsSpace_) codeText_.append(text, length);
    return;
  }
  std::string* into = nullptr;
  bool* tooLong = nullptr;
  // Text directly in <tuv>, <tu> or other places has no target and is dropped.
  if ((kind == Kind::kSegment || kind == Kind::kMarked) && !unit_.variants.empty()) {
    into = &unit_.variants.back().text;
    tooLong = &unit_.variants.back().tooLong;
  } else if (kind == Kind::kProperty) {
    into = &propertyText_;
  }
  if (!into) return;
  // A piece that would pass the cap is dropped whole: with 65,530 bytes held, a 10-byte piece is
  // not appended; the variant is marked, property text is not.
  if (into->size() + length > TmxReader::kMaxTextBytes) {
    if (tooLong) *tooLong = true;
    return;
  }
  into->append(text, length);
}

void Reader::GiveHeader() {
  if (headerGiven_) return;
  headerGiven_ = true;
  // The header handler may be empty; it is called only when set.
  if (onHeader_) onHeader_(header_);
}

}  // namespace

// Linear search; the first property of the type wins over later duplicates.
const std::string* TmxUnit::Property(const std::string& type) const {
  for (const auto& property : properties) {
    if (property.first == type) return &property.second;
  }
  return nullptr;
}

TmxReader::Outcome TmxReader::Read(SequentialFile& file, const HeaderHandler& onHeader,
                                   const UnitHandler& onUnit) {
  // A fresh Reader each call, so no unit count or header state crosses documents.
  Reader reader(onHeader, onUnit);
  return reader.Run(file);
}
