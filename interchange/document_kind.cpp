#include "interchange/document_kind.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <vector>

#include "interchange/xml_input.h"

namespace {

// No document's prolog is longer; a file that has read this far without
// a root is no document this program reads.
constexpr uint64_t kMaxProlog = 16 * 1024 * 1024;
constexpr size_t kReadSize = 64 * 1024;

// The root elements of the document types a translator's files come in.
bool IsKnownDocumentRoot(const std::string& root) {
  const char* local = std::strrchr(root.c_str(), ':');
  local = local ? local + 1 : root.c_str();
  for (const char* known : {"tmx", "xliff", "opentag", "tbx", "martif"}) {
    if (std::strcmp(local, known) == 0) return true;
  }
  return false;
}

class RootFinder {
 public:
  // Reads `input` until its root element starts; false when the parser
  // met an error first (or the file ended).
  bool Find(XmlInput& input, Status* status);
  const std::string& root() const { return root_; }

 private:
  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char**) {
    auto* finder = static_cast<RootFinder*>(self);
    finder->root_ = name;
    XML_StopParser(finder->parser_, XML_FALSE);
  }
  // The encoding this program reads besides expat's own: found, its
  // document is XML all the same, so any name is taken here.
  static int XMLCALL OnUnknownEncoding(void*, const XML_Char*, XML_Encoding* info) {
    for (int byte = 0; byte < 256; ++byte) info->map[byte] = byte;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  XML_Parser parser_ = nullptr;
  std::string root_;
};

bool RootFinder::Find(XmlInput& input, Status* status) {
  parser_ = XML_ParserCreate(input.ParserEncoding());
  if (!parser_) return false;
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> owner(parser_, XML_ParserFree);
  XML_SetUserData(parser_, this);
  XML_SetStartElementHandler(parser_, OnStart);
  XML_SetUnknownEncodingHandler(parser_, OnUnknownEncoding, nullptr);
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  std::vector<uint8_t> buffer(kReadSize);
  for (uint64_t total = 0; total < kMaxProlog;) {
    size_t read = 0;
    *status = input.Read(buffer.size(), buffer.data(), &read);
    if (!status->ok()) return false;
    total += read;
    const XML_Status parsed = XML_Parse(parser_, reinterpret_cast<const char*>(buffer.data()),
                                        static_cast<int>(read), read == 0);
    if (!root_.empty()) return true;
    if (parsed == XML_STATUS_ERROR || read == 0) return false;
  }
  return false;
}

// Whether the document's first bytes are XML's own: a declaration, a
// processing instruction, a comment or a DOCTYPE.
bool BeginsWithProlog(const std::string& ascii) {
  const size_t p = ascii.find_first_not_of(" \t\r\n");
  return p != std::string::npos &&
         (ascii.compare(p, 2, "<?") == 0 || ascii.compare(p, 4, "<!--") == 0 ||
          ascii.compare(p, 9, "<!DOCTYPE") == 0);
}

}  // namespace

DocumentKind KindOfDocument(Env* env, const std::string& fileName) {
  DocumentKind kind;
  std::unique_ptr<SequentialFile> file;
  kind.status = env->OpenSequentialFile(fileName, &file);
  if (!kind.status.ok()) {
    kind.kind = DocumentKind::Kind::kUnreadable;
    return kind;
  }
  XmlInput input(file.get());
  kind.status = input.Start();
  if (!kind.status.ok()) {
    kind.kind = DocumentKind::Kind::kUnreadable;
    return kind;
  }
  const std::string ascii = input.AsciiStart();
  const size_t first = ascii.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || ascii[first] != '<') return kind;  // lines

  const bool prolog = BeginsWithProlog(ascii);
  RootFinder finder;
  Status status;
  const bool found = finder.Find(input, &status);
  if (!status.ok() && input.fault().detail.empty()) {
    kind.kind = DocumentKind::Kind::kUnreadable;
    kind.status = status;
    return kind;
  }
  if (!found) {
    // XML that breaks before its root is left to the TMX import to report
    // with its line and column; anything else is lines.
    if (prolog || input.form() != XmlInput::Form::kBytes) {
      kind.kind = DocumentKind::Kind::kTmx;
    }
    return kind;
  }
  const std::string firstLine = ascii.substr(first, ascii.find('\n', first) - first);
  if (!prolog && !IsKnownDocumentRoot(finder.root()) &&
      firstLine.find('\t') != std::string::npos) {
    return kind;  // lines that begin with markup
  }
  kind.root = finder.root();
  kind.kind = finder.root() == "tmx" ? DocumentKind::Kind::kTmx
                                     : DocumentKind::Kind::kOtherXml;
  return kind;
}
