/*
 * Drives an expat parser over an XmlInput and hands element and text events to a Handler, while
 * bounding nesting depth and markup length and refusing entity declarations and DTD-only entities.
 * Read starts the input, creates the parser with the encoding the input chose, then feeds it 64 KB
 * at a time until a zero-length read marks the end. Callbacks get the stream as expat's user data;
 * once Stop sets stopped_ they drop events and the parser halts, so the first outcome recorded is
 * what Read returns. Fail records a fault found outside the callbacks.
 */
#include "interchange/xml_stream.h"

#include <expat.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/windows1252.h"

namespace {

constexpr size_t kReadSize = 64 * 1024;

// parser_ is kept untyped; this casts it back.
XML_Parser ParserOf(void* parser) { return static_cast<XML_Parser>(parser); }

}  // namespace

// expat's callbacks, which hand each event to the stream.
struct XmlStream::Callbacks {
  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* stream = static_cast<XmlStream*>(data);
    if (stream->stopped_) return;
    // Checked before the increment, so a start at kMaxDepth already open is refused.
    if (stream->depth_ >= kMaxDepth) {
      stream->Stop(XmlReadOutcome::Result::kMalformed,
                   "elements nested more than " + std::to_string(kMaxDepth) +
                       " deep, which no " + stream->kind_ + " document needs");
      return;
    }
    ++stream->depth_;
    stream->handler_->StartElement(name, attributes);
  }
  static void XMLCALL OnEnd(void* data, const XML_Char* name) {
    auto* stream = static_cast<XmlStream*>(data);
    if (stream->stopped_) return;
    stream->handler_->EndElement(name);
    --stream->depth_;
  }
  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    auto* stream = static_cast<XmlStream*>(data);
    if (stream->stopped_) return;
    stream->handler_->Text(text, static_cast<size_t>(length));
  }
  static void XMLCALL OnDeclaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
    if (encoding) static_cast<XmlStream*>(data)->declaredEncoding_ = encoding;
  }
  static void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*,
                                          const XML_Char*) {
    auto* stream = static_cast<XmlStream*>(data);
    // Any entity declaration stops the read, internal or external.
    stream->Stop(XmlReadOutcome::Result::kMalformed,
                 "the document declares entities of its own, which " + stream->aKind_ +
                     " document does not need; they are not read");
  }
  // An entity whose declaration is in an external DTD, which is never
  // read: dropping it would read "Open&nbsp;the file" as "Openthe file".
  static void XMLCALL OnSkippedEntity(void* data, const XML_Char* name, int) {
    static_cast<XmlStream*>(data)->Stop(
        XmlReadOutcome::Result::kMalformed,
        std::string("the document uses the entity &") + name +
            "; which only its DTD declares, and a DTD is never read");
  }
  // Windows-1252, which expat does not know by itself: each byte is one
  // character, five bytes stand for none.
  static int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Returning an error makes expat refuse the document's encoding.
    if (!IsWindows1252Name(lower) && lower != "cp1252") return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
      const int32_t unicode = Windows1252ToUnicode(static_cast<uint8_t>(byte));
      // A negative value from Windows1252ToUnicode marks an unassigned byte; -1 in the map makes
      // expat refuse that byte.
      info->map[byte] = unicode < 0 ? -1 : static_cast<int>(unicode);
    }
    // No convert function is needed, as every byte maps to one character.
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }
};

XmlStream::XmlStream(Handler* handler, const std::string& kind, const std::string& aKind,
                     bool namespaces)
    : handler_(handler), kind_(kind), aKind_(aKind), namespaces_(namespaces) {}

// With namespaces expat gives "uri|local|prefix": "urn:x|seg|x" becomes uri "urn:x", local "seg",
// prefix "x"; a name with no '|' is local only.
XmlName::XmlName(const char* name) {
  const char* first = std::strchr(name, '|');
  if (!first) {
    local = name;
    return;
  }
  uri.assign(name, first);
  const char* second = std::strchr(first + 1, '|');
  if (!second) {
    local = first + 1;
    return;
  }
  local.assign(first + 1, second);
  prefix = second + 1;
}

XmlStream::~XmlStream() {
  if (parser_) XML_ParserFree(ParserOf(parser_));
}

bool XmlStream::CreateParser(const char* encoding) {
  // The '|' separator is the one XmlName splits on.
  XML_Parser parser = namespaces_ ? XML_ParserCreateNS(encoding, '|') : XML_ParserCreate(encoding);
  if (!parser) return false;
  parser_ = parser;
  if (namespaces_) XML_SetReturnNSTriplet(parser, XML_TRUE);
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, Callbacks::OnStart, Callbacks::OnEnd);
  XML_SetCharacterDataHandler(parser, Callbacks::OnText);
  XML_SetXmlDeclHandler(parser, Callbacks::OnDeclaration);
  XML_SetEntityDeclHandler(parser, Callbacks::OnEntityDeclaration);
  XML_SetSkippedEntityHandler(parser, Callbacks::OnSkippedEntity);
  XML_SetUnknownEncodingHandler(parser, Callbacks::OnUnknownEncoding, nullptr);
  // No DTD is ever read, nor anything it would name.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  return true;
}

void XmlStream::Stop(XmlReadOutcome::Result result, const std::string& detail) {
  // The first stop wins; later calls keep its outcome.
  if (stopped_) return;
  stopped_ = true;
  outcome_.result = result;
  outcome_.detail = detail;
  outcome_.line = XML_GetCurrentLineNumber(ParserOf(parser_));
  // expat counts columns from 0; +1 counts them from 1, as XmlInput's faults do.
  outcome_.column = XML_GetCurrentColumnNumber(ParserOf(parser_)) + 1;
  // Not resumable; the pending XML_Parse then returns an error, which Read answers with the
  // recorded outcome.
  XML_StopParser(ParserOf(parser_), XML_FALSE);
}

XmlReadOutcome XmlStream::Fail(XmlReadOutcome::Result result, const std::string& detail,
                               uint64_t line, uint64_t column) {
  outcome_.result = result;
  outcome_.detail = detail;
  outcome_.line = line;
  outcome_.column = column;
  return outcome_;
}

uint64_t XmlStream::EventOffset() const {
  const XML_Index index = XML_GetCurrentByteIndex(ParserOf(parser_));
  // expat gives a negative index when there is no current event.
  return index < 0 ? 0 : static_cast<uint64_t>(index);
}

uint64_t XmlStream::EventLength() const {
  const int count = XML_GetCurrentByteCount(ParserOf(parser_));
  return count < 0 ? 0 : static_cast<uint64_t>(count);
}

uint64_t XmlStream::Line() const { return XML_GetCurrentLineNumber(ParserOf(parser_)); }

// Only UTF-32 input is decoded before the parser sees it, so only then do expat's byte offsets
// differ from the file's.
bool XmlStream::BytesAreTheFiles() const {
  return form_ != XmlInput::Form::kUtf32Le && form_ != XmlInput::Form::kUtf32Be;
}

XmlReadOutcome XmlStream::Read(SequentialFile& file) {
  XmlInput input(&file);
  Status status = input.Start();
  if (!status.ok()) {
    outcome_.result = XmlReadOutcome::Result::kReadFailed;
    outcome_.status = status;
    return outcome_;
  }
  form_ = input.form();
  if (!CreateParser(input.ParserEncoding())) {
    outcome_.result = XmlReadOutcome::Result::kReadFailed;
    outcome_.status = Status::Error(Status::Code::kIoError, "Out of memory");
    return outcome_;
  }
  XML_Parser parser = ParserOf(parser_);
  std::vector<uint8_t> buffer(kReadSize);
  uint64_t fed = 0;
  for (;;) {
    size_t read = 0;
    status = input.Read(buffer.size(), buffer.data(), &read);
    // A decoding fault is reported with its place as a malformed document; other errors are read
    // failures.
    if (!status.ok() && !input.fault().detail.empty()) {
      // Not what its encoding says: told as any other fault of the
      // document, by its place.
      return Fail(XmlReadOutcome::Result::kMalformed, input.fault().detail, input.fault().line,
                  input.fault().column);
    }
    if (!status.ok()) {
      outcome_.result = XmlReadOutcome::Result::kReadFailed;
      outcome_.status = status;
      return outcome_;
    }
    // A zero-length read tells expat this is the final piece.
    const bool last = read == 0;
    fed += read;
    if (XML_Parse(parser, reinterpret_cast<const char*>(buffer.data()), static_cast<int>(read),
                  last) == XML_STATUS_ERROR) {
      // A stop from a callback makes XML_Parse fail; the outcome Stop recorded stands.
      if (stopped_) return outcome_;
      return Fail(XmlReadOutcome::Result::kMalformed, XML_ErrorString(XML_GetErrorCode(parser)),
                  XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser) + 1);
    }
    if (last) break;
    // What the parser has not parsed yet is one piece of markup that has
    // not ended.
    const XML_Index parsed = XML_GetCurrentByteIndex(parser);
    // fed minus the parsed index is what expat holds unparsed: with 2 MB fed and the index at 0.5
    // MB, 1.5 MB of one unfinished piece of markup is held.
    if (parsed >= 0 && fed - static_cast<uint64_t>(parsed) > kMaxMarkupBytes) {
      Stop(XmlReadOutcome::Result::kMalformed,
           "a tag, comment or other piece of markup longer than " +
               std::to_string(kMaxMarkupBytes / (1024 * 1024)) + " MB, which no " + kind_ +
               " document needs");
      return outcome_;
    }
  }
  return outcome_;
}
