#include "interchange/tmx_reader.h"

#include <expat.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "interchange/windows1252.h"

namespace {

using Outcome = TmxReader::Outcome;

constexpr size_t kReadSize = 64 * 1024;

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

  void Start(const char* name, const XML_Char** attributes);
  void End();
  void Text(const char* text, size_t length);
  void Stop(Outcome::Result result, const std::string& detail);
  void GiveHeader();
  Kind KindOf(const char* name, const XML_Char** attributes);
  XML_Parser CreateParser(const uint8_t* first, size_t length);

  const TmxReader::HeaderHandler& onHeader_;
  const TmxReader::UnitHandler& onUnit_;
  XML_Parser parser_ = nullptr;
  std::vector<Kind> open_;  // the elements the parser stands in
  TmxHeader header_;
  bool headerGiven_ = false;
  TmxUnit unit_;
  std::string propertyType_;
  std::string propertyText_;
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

void Reader::Start(const char* name, const XML_Char** attributes) {
  if (stopped_) return;
  const Kind kind = KindOf(name, attributes);
  if (stopped_) return;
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
      unit_.variants.push_back(TmxVariant{language ? language : "", "", false});
      break;
    }
    default:
      break;
  }
  open_.push_back(kind);
}

void Reader::End() {
  if (stopped_ || open_.empty()) return;
  const Kind kind = open_.back();
  open_.pop_back();
  if (kind == Kind::kProperty) {
    unit_.properties.emplace_back(propertyType_, propertyText_);
  } else if (kind == Kind::kUnit && !onUnit_(unit_)) {
    Stop(Outcome::Result::kStopped, std::string());
  }
}

void Reader::Text(const char* text, size_t length) {
  if (stopped_ || open_.empty()) return;
  const Kind kind = open_.back();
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

// UTF-16 is known by its byte-order mark (or by the "<" its first unit
// holds): the parser is told so outright, for a declaration that names it
// "iso-10646-ucs-2", as this program's own TMX 1.1 does, is one expat does
// not take. Anything else declares its encoding, or is UTF-8.
XML_Parser Reader::CreateParser(const uint8_t* first, size_t length) {
  const char* encoding = nullptr;
  if (length >= 2 && first[0] == 0xFF && first[1] == 0xFE) {
    encoding = "UTF-16LE";
  } else if (length >= 2 && first[0] == 0xFE && first[1] == 0xFF) {
    encoding = "UTF-16BE";
  } else if (length >= 2 && first[0] == '<' && first[1] == 0) {
    encoding = "UTF-16LE";
  } else if (length >= 2 && first[0] == 0 && first[1] == '<') {
    encoding = "UTF-16BE";
  }
  XML_Parser parser = XML_ParserCreate(encoding);
  if (!parser) return nullptr;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetEntityDeclHandler(parser, OnEntityDeclaration);
  XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
  // No DTD is ever read, nor anything it would name.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  return parser;
}

Outcome Reader::Run(SequentialFile& file) {
  std::vector<uint8_t> buffer(kReadSize);
  size_t read = 0;
  Status status = file.Read(buffer.size(), buffer.data(), &read);
  if (!status.ok()) {
    outcome_.result = Outcome::Result::kReadFailed;
    outcome_.status = status;
    return outcome_;
  }
  parser_ = CreateParser(buffer.data(), read);
  if (!parser_) {
    outcome_.result = Outcome::Result::kReadFailed;
    outcome_.status = Status::Error(Status::Code::kIoError, "Out of memory");
    return outcome_;
  }
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> owner(parser_, XML_ParserFree);
  for (;;) {
    const bool last = read == 0;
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
    status = file.Read(buffer.size(), buffer.data(), &read);
    if (!status.ok()) {
      outcome_.result = Outcome::Result::kReadFailed;
      outcome_.status = status;
      return outcome_;
    }
  }
  return outcome_;
}

// The first bytes as ASCII: UTF-16 is read by its low bytes.
std::string AsciiView(const uint8_t* bytes, size_t length) {
  size_t start = 0;
  size_t step = 1;
  if (length >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) ||
                      (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    start = bytes[0] == 0xFF ? 2 : 3;
    step = 2;
  } else if (length >= 2 && bytes[0] == '<' && bytes[1] == 0) {
    step = 2;
  } else if (length >= 2 && bytes[0] == 0 && bytes[1] == '<') {
    start = 1;
    step = 2;
  } else if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    start = 3;
  }
  std::string text;
  for (size_t i = start; i < length; i += step) text += static_cast<char>(bytes[i]);
  return text;
}

}  // namespace

const std::string* TmxUnit::Property(const std::string& type) const {
  for (const auto& property : properties) {
    if (property.first == type) return &property.second;
  }
  return nullptr;
}

bool TmxReader::LooksLikeTmx(const uint8_t* bytes, size_t length) {
  const std::string text = AsciiView(bytes, length);
  size_t p = 0;
  for (;;) {
    p = text.find_first_not_of(" \t\r\n", p);
    if (p == std::string::npos || text[p] != '<') return false;
    if (text.compare(p, 4, "<tmx") == 0) {
      return p + 4 < text.size() &&
             std::strchr(" \t\r\n>/", text[p + 4]) != nullptr;
    }
    // Past a declaration, a comment or a DOCTYPE (with its internal subset).
    const char* end = text.compare(p, 4, "<!--") == 0 ? "-->"
                      : text.compare(p, 2, "<?") == 0  ? "?>"
                                                       : nullptr;
    if (end) {
      p = text.find(end, p);
      if (p == std::string::npos) return false;
      p += std::strlen(end);
    } else if (text.compare(p, 9, "<!DOCTYPE") == 0) {
      const size_t subset = text.find('[', p);
      const size_t close = text.find('>', p);
      if (close == std::string::npos) return false;
      p = subset != std::string::npos && subset < close ? text.find("]>", subset)
                                                        : close;
      if (p == std::string::npos) return false;
      p += text[p] == ']' ? 2 : 1;
    } else {
      return false;
    }
  }
}

TmxReader::Outcome TmxReader::Read(SequentialFile& file, const HeaderHandler& onHeader,
                                   const UnitHandler& onUnit) {
  Reader reader(onHeader, onUnit);
  return reader.Run(file);
}
