// XmlStream: an XML document read as a stream of events (elements opening
// and closing, character data) by expat, in bounded memory, for the
// readers of the interchange formats (TMX, XLIFF). It reads what XmlInput
// reads (UTF-8, UTF-16, UTF-32, ISO-8859-1, and windows-1252, which expat
// does not know by itself), and tells each event's place in the document's
// bytes, so that a writer can change a document by splicing into it
// rather than writing it again.
//
// Hostile input is safe: no DTD, external entity or URL is ever loaded; a
// document that declares entities of its own, or uses one only its DTD
// declares, is refused; a piece of markup longer than 1 MB or elements
// nested more than 64 deep end the read as malformed.
//
// One handler hears the events; it may stop the read (Stop) at any one.

#ifndef TARVENNA_INTERCHANGE_XML_STREAM_H_
#define TARVENNA_INTERCHANGE_XML_STREAM_H_

#include <cstdint>
#include <string>

#include "engine/env.h"
#include "interchange/xml_input.h"

struct XmlReadOutcome {
  enum class Result {
    kDone,        // the whole document was read
    kMalformed,   // not well-formed XML, or not what the reader reads
    kReadFailed,  // the file could not be read (status)
    kStopped,     // the handler asked to stop
  };
  Result result = Result::kDone;
  uint64_t line = 0;    // from 1
  uint64_t column = 0;  // from 1
  std::string detail;
  Status status;
};

class XmlStream {
 public:
  class Handler {
   public:
    virtual ~Handler() = default;
    // `attributes` as expat gives them: name, value, ..., null. Names are
    // as written, prefixes and all (no namespace processing).
    virtual void StartElement(const char* name, const char** attributes) = 0;
    virtual void EndElement(const char* name) = 0;
    // Character data, UTF-8, in pieces of any size.
    virtual void Text(const char* text, size_t length) = 0;
  };

  static constexpr uint64_t kMaxMarkupBytes = 1024 * 1024;
  static constexpr size_t kMaxDepth = 64;

  // `kind` names what the document should be in messages: "TMX", with
  // its article, "a TMX". With `namespaces`, element and attribute names
  // of a namespace come as "URI|local|prefix" (XmlName parts them), and
  // namespace declarations are not attributes.
  XmlStream(Handler* handler, const std::string& kind, const std::string& aKind,
            bool namespaces = false);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  XmlReadOutcome Read(SequentialFile& file);

  // Ends the read from within a handler; the first reason given stands.
  void Stop(XmlReadOutcome::Result result, const std::string& detail);
  bool stopped() const { return stopped_; }

  // Within a handler: where the markup of the event stands in the
  // document, as bytes of the file (a UTF-32 document's are not: see
  // BytesAreTheFiles), and how many bytes it takes. An empty element's
  // end has length 0 and the offset of its start.
  uint64_t EventOffset() const;
  uint64_t EventLength() const;
  uint64_t Line() const;
  // How deep the elements open at this event are nested.
  size_t Depth() const { return depth_; }

  // After Read: the form of the document's bytes, and the encoding its
  // declaration names (empty when it names none).
  XmlInput::Form form() const { return form_; }
  const std::string& declaredEncoding() const { return declaredEncoding_; }
  // Whether event offsets count the file's own bytes (all but UTF-32,
  // which expat reads decoded).
  bool BytesAreTheFiles() const;

 private:
  struct Callbacks;
  bool CreateParser(const char* encoding);
  XmlReadOutcome Fail(XmlReadOutcome::Result result, const std::string& detail,
                      uint64_t line, uint64_t column);

  Handler* handler_;
  std::string kind_;
  std::string aKind_;
  bool namespaces_;
  void* parser_ = nullptr;  // an XML_Parser
  size_t depth_ = 0;
  bool stopped_ = false;
  XmlReadOutcome outcome_;
  XmlInput::Form form_ = XmlInput::Form::kBytes;
  std::string declaredEncoding_;
};

// A name as a stream with namespaces gives it: "URI|local|prefix", or a
// plain "local" outside any namespace.
struct XmlName {
  explicit XmlName(const char* name);
  std::string uri;
  std::string local;
  std::string prefix;
  // As written in the document: "prefix:local", or "local".
  std::string Written() const { return prefix.empty() ? local : prefix + ":" + local; }
};

#endif  // TARVENNA_INTERCHANGE_XML_STREAM_H_
