// XmlInput: a file holding an XML document, as the XML parser (expat)
// takes it. Expat reads UTF-8, UTF-16 and ISO-8859-1 by itself; UTF-32,
// which it does not know, is decoded to UTF-8 on the way. The encoding is
// told by the first bytes, as XML's own rules for detecting it say: a
// byte-order mark, or the code units of the "<" that begins the document.
//
// A document of 8-bit bytes that declares UTF-16 (some tools write the name
// of the encoding they meant, not the one they wrote) is read as UTF-8.
//
// Expat takes an unpaired UTF-16 surrogate for half of a character and
// makes another character of it with its neighbour; UTF-16 is therefore
// checked here on its way, and such a document, or a UTF-32 one holding a
// value that is no character, stops with a fault that says where.

#ifndef TARVENNA_INTERCHANGE_XML_INPUT_H_
#define TARVENNA_INTERCHANGE_XML_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/env.h"

class XmlInput : public SequentialFile {
 public:
  enum class Form { kBytes, kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be };

  explicit XmlInput(SequentialFile* file) : file_(file) {}

  // Reads the first bytes to tell the form; before anything else.
  Status Start();

  Form form() const { return form_; }
  // The encoding to create the parser with: null when the document's own
  // declaration (or its absence: UTF-8) is to be followed.
  const char* ParserEncoding() const;
  // The first bytes read, as ASCII text: UTF-16 and UTF-32 by their low
  // bytes, a mark left out. For telling what a document begins with.
  std::string AsciiStart() const;

  // The document's bytes for the parser: UTF-32 as UTF-8. A document
  // that is not what its encoding says fails with an error; fault() then
  // says what and where.
  Status Read(size_t length, uint8_t* out, size_t* read) override;

  struct Fault {
    std::string detail;  // empty: none
    uint64_t line = 0;   // from 1
    uint64_t column = 0;
  };
  const Fault& fault() const { return fault_; }

 private:
  static bool DeclaresWideEncoding(const std::string& ascii);
  Status ReadRaw(size_t length, uint8_t* out, size_t* read);
  Status DecodeUtf32(size_t length, uint8_t* out, size_t* read);
  Status CheckUtf16(const uint8_t* bytes, size_t length);
  // Counts one character for the place a fault is told at.
  void Pass(uint32_t c);
  Status Fail(const std::string& detail);

  SequentialFile* file_;
  Form form_ = Form::kBytes;
  bool misdeclaredWide_ = false;  // 8-bit bytes declared UTF-16
  std::vector<uint8_t> first_;  // read by Start, not yet handed out
  size_t firstUsed_ = 0;
  std::vector<uint8_t> units_;  // UTF-32 code units read, not yet decoded
  std::string decoded_;         // UTF-8 decoded, not yet handed out
  size_t decodedUsed_ = 0;
  bool rawEnded_ = false;
  // UTF-16 checked so far: a byte of a unit cut by a read, and a high
  // surrogate waiting for its low one.
  int carry_ = -1;
  uint32_t high_ = 0;
  uint64_t line_ = 1, column_ = 1;
  Fault fault_;
};

#endif  // TARVENNA_INTERCHANGE_XML_INPUT_H_
