#include "interchange/tmx_reader.h"

#include <expat.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/windows1252.h"
#include "interchange/xml_input.h"

namespace {

using Outcome = TmxReader::Outcome;

constexpr size_t kReadSize = 64 * 1024;

// Bounds no TMX document comes near, so that no file, however made, takes
// unbounded time or memory: the parser holds a tag, comment or other
// single piece of markup whole until it ends (and reads it again with each
// new piece of the file), and keeps every open element.
constexpr uint64_t kMaxMarkupBytes = 1024 * 1024;
constexpr size_t kMaxDepth = 64;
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

const char* Attribute(const XML_Char** attributes, const char* name) {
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

class Reader {
 public:
  Reader(const TmxReader::HeaderHandler& onHeader, const TmxReader::UnitHandler& onUnit)
      : onHeader_(onHeader), onUnit_(onUnit) {}

  Outcome Run(SequentialFile& file);

 private:
  static void XMLCALL OnStart(void* self, const XML_Char* name,
                              const XML_Char** attributes) {
    static_cast<Reader*>(self)->Start(name, attributes);
  }
  static void XMLCALL OnEnd(void* self, const XML_Char*) {
    static_cast<Reader*>(self)->End();
  }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    static_cast<Reader*>(self)->Text(text, static_cast<size_t>(length));
  }
  static void XMLCALL OnEntityDeclaration(void* self, const XML_Char*, int,
                                          const XML_Char*, int, const XML_Char*,
                                          const XML_Char*, const XML_Char*,
                                          const XML_Char*) {
    static_cast<Reader*>(self)->Stop(
        Outcome::Result::kMalformed,
        "the document declares entities of its own, which a TMX document does "
        "not need; they are not read");
  }
  static int XMLCALL OnUnknownEncoding(void*, const XML_Char* name,
                                       XML_Encoding* info);
  // An entity whose declaration is in an external DTD, which is never
  // read: dropping it would store "Open&nbsp;the file" as "Openthe file".
  static void XMLCALL OnSkippedEntity(void* self, const XML_Char* name, int) {
    static_cast<Reader*>(self)->Stop(
        Outcome::Result::kMalformed,
        std::string("the document uses the entity &") + name +
            "; which only its DTD declares, and a DTD is never read");
  }

  void Start(const char* name, const XML_Char** attributes);
  bool WithinBounds(Kind kind);
  void End();
  void EndCode();
  void Text(const char* text, size_t length);
  void Stop(Outcome::Result result, const std::string& detail);
  void GiveHeader();
  Kind KindOf(const char* name, const XML_Char** attributes);
  XML_Parser CreateParser(const char* encoding);

  const TmxReader::HeaderHandler& onHeader_;
  const TmxReader::UnitHandler& onUnit_;
  XML_Parser parser_ = nullptr;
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
  bool stopped_ = false;
  Outcome outcome_;
};

// Windows-1252, which expat does not know by itself: each byte is one
// character, five bytes stand for none.
int XMLCALL Reader::OnUnknownEncoding(void*, const XML_Char* name,
                                      XML_Encoding* info) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!IsWindows1252Name(lower) && lower != "cp1252") {
    return XML_STATUS_ERROR;
  }
  for (int byte = 0; byte < 256; ++byte) {
    const int32_t unicode = Windows1252ToUnicode(static_cast<uint8_t>(byte));
    info->map[byte] = unicode < 0 ? -1 : static_cast<int>(unicode);
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

Kind Reader::KindOf(const char* name, const XML_Char** attributes) {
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
      return IsInlineCode(name) ? Kind::kCode : Kind::kMarked;
    case Kind::kCode:
      return Kind::kCode;
    default:
      return Kind::kOther;
  }
}

bool Reader::WithinBounds(Kind kind) {
  if (open_.size() >= kMaxDepth) {
    Stop(Outcome::Result::kMalformed,
         "elements nested more than " + std::to_string(kMaxDepth) +
             " deep, which no TMX document needs");
  } else if ((kind == Kind::kVariant && unit_.variants.size() >= kMaxVariants) ||
             (kind == Kind::kProperty && unit_.properties.size() >= kMaxVariants)) {
    Stop(Outcome::Result::kMalformed,
         "a unit with more than " + std::to_string(kMaxVariants) +
             " variants or properties, which no TMX document needs");
  }
  return !stopped_;
}

void Reader::Start(const char* name, const XML_Char** attributes) {
  if (stopped_) return;
  const Kind kind = KindOf(name, attributes);
  if (stopped_ || !WithinBounds(kind)) return;
  switch (kind) {
    case Kind::kHeader:
      if (const char* tool = Attribute(attributes, "creationtool")) {
        header_.creationTool = tool;
      }
      if (const char* source = Attribute(attributes, "srclang")) {
        header_.sourceLanguage = source;
      }
      GiveHeader();
      break;
    case Kind::kBody:
      GiveHeader();
      break;
    case Kind::kUnit: {
      const int64_t number = unit_.number + 1;
      unit_ = TmxUnit();
      unit_.number = number;
      unit_.line = static_cast<int64_t>(XML_GetCurrentLineNumber(parser_));
      if (const char* tuid = Attribute(attributes, "tuid")) {
        unit_.hasTuid = true;
        unit_.tuid = tuid;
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
      ++unit_.variants.back().segments;
      break;
    case Kind::kCode:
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
  if (codeIsSpace_ && !codeText_.empty() && !unit_.variants.empty()) {
    Text(codeText_.data(), codeText_.size());
  }
}

void Reader::End() {
  if (stopped_ || open_.empty()) return;
  const Kind kind = open_.back();
  open_.pop_back();
  if (kind == Kind::kCode) {
    EndCode();
  } else if (kind == Kind::kProperty) {
    unit_.properties.emplace_back(propertyType_, propertyText_);
  } else if (kind == Kind::kUnit && !onUnit_(unit_)) {
    Stop(Outcome::Result::kStopped, std::string());
  }
}

void Reader::Text(const char* text, size_t length) {
  if (stopped_ || open_.empty()) return;
  const Kind kind = open_.back();
  if (kind == Kind::kCode) {
    codeIsSpace_ = codeIsSpace_ && codeText_.size() + length <= 64 &&
                   std::strspn(text, " \t\r\n") >= length;
    if (codeIsSpace_) codeText_.append(text, length);
    return;
  }
  std::string* into = nullptr;
  bool* tooLong = nullptr;
  if ((kind == Kind::kSegment || kind == Kind::kMarked) && !unit_.variants.empty()) {
    into = &unit_.variants.back().text;
    tooLong = &unit_.variants.back().tooLong;
  } else if (kind == Kind::kProperty) {
    into = &propertyText_;
  }
  if (!into) return;
  if (into->size() + length > TmxReader::kMaxTextBytes) {
    if (tooLong) *tooLong = true;
    return;
  }
  into->append(text, length);
}

void Reader::GiveHeader() {
  if (headerGiven_) return;
  headerGiven_ = true;
  if (onHeader_) onHeader_(header_);
}

void Reader::Stop(Outcome::Result result, const std::string& detail) {
  if (stopped_) return;
  stopped_ = true;
  outcome_.result = result;
  outcome_.detail = detail;
  outcome_.line = XML_GetCurrentLineNumber(parser_);
  outcome_.column = XML_GetCurrentColumnNumber(parser_) + 1;
  XML_StopParser(parser_, XML_FALSE);
}

XML_Parser Reader::CreateParser(const char* encoding) {
  XML_Parser parser = XML_ParserCreate(encoding);
  if (!parser) return nullptr;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetEntityDeclHandler(parser, OnEntityDeclaration);
  XML_SetSkippedEntityHandler(parser, OnSkippedEntity);
  XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
  // No DTD is ever read, nor anything it would name.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  return parser;
}

Outcome Reader::Run(SequentialFile& file) {
  XmlInput input(&file);
  Status status = input.Start();
  if (!status.ok()) {
    outcome_.result = Outcome::Result::kReadFailed;
    outcome_.status = status;
    return outcome_;
  }
  parser_ = CreateParser(input.ParserEncoding());
  if (!parser_) {
    outcome_.result = Outcome::Result::kReadFailed;
    outcome_.status = Status::Error(Status::Code::kIoError, "Out of memory");
    return outcome_;
  }
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> owner(parser_, XML_ParserFree);
  std::vector<uint8_t> buffer(kReadSize);
  uint64_t fed = 0;
  for (;;) {
    size_t read = 0;
    status = input.Read(buffer.size(), buffer.data(), &read);
    if (!status.ok() && !input.fault().detail.empty()) {
      // Not what its encoding says: told as any other fault of the
      // document, by its place.
      outcome_.result = Outcome::Result::kMalformed;
      outcome_.detail = input.fault().detail;
      outcome_.line = input.fault().line;
      outcome_.column = input.fault().column;
      return outcome_;
    }
    if (!status.ok()) {
      outcome_.result = Outcome::Result::kReadFailed;
      outcome_.status = status;
      return outcome_;
    }
    const bool last = read == 0;
    fed += read;
    if (XML_Parse(parser_, reinterpret_cast<const char*>(buffer.data()),
                  static_cast<int>(read), last) == XML_STATUS_ERROR) {
      if (!stopped_) {
        outcome_.result = Outcome::Result::kMalformed;
        outcome_.detail = XML_ErrorString(XML_GetErrorCode(parser_));
        outcome_.line = XML_GetCurrentLineNumber(parser_);
        outcome_.column = XML_GetCurrentColumnNumber(parser_) + 1;
      }
      return outcome_;
    }
    if (last) break;
    // What the parser has not parsed yet is one piece of markup that has
    // not ended.
    const XML_Index parsed = XML_GetCurrentByteIndex(parser_);
    if (parsed >= 0 && fed - static_cast<uint64_t>(parsed) > kMaxMarkupBytes) {
      Stop(Outcome::Result::kMalformed,
           "a tag, comment or other piece of markup longer than " +
               std::to_string(kMaxMarkupBytes / (1024 * 1024)) +
               " MB, which no TMX document needs");
      return outcome_;
    }
  }
  return outcome_;
}

}  // namespace

const std::string* TmxUnit::Property(const std::string& type) const {
  for (const auto& property : properties) {
    if (property.first == type) return &property.second;
  }
  return nullptr;
}

TmxReader::Outcome TmxReader::Read(SequentialFile& file, const HeaderHandler& onHeader,
                                   const UnitHandler& onUnit) {
  Reader reader(onHeader, onUnit);
  return reader.Run(file);
}
