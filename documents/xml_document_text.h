// XmlDocumentText: what a writer splicing into an XML document needs to
// know of its bytes: how to write new markup in the document's own
// encoding, its line ends, and the blanks a line is indented with.

#ifndef TARVENNA_DOCUMENTS_XML_DOCUMENT_TEXT_H_
#define TARVENNA_DOCUMENTS_XML_DOCUMENT_TEXT_H_

#include <cstdint>
#include <string>

#include "interchange/xml_input.h"

class XmlDocumentText {
 public:
  // `bytes` must outlive this.
  XmlDocumentText(const std::string& bytes, XmlInput::Form form,
                  const std::string& declaredEncoding);

  // Markup written as UTF-8 (its texts escaped), as bytes of the document:
  // UTF-8 as it is, UTF-16 transcoded, and in an 8-bit encoding every
  // character beyond ASCII as a character reference.
  std::string Encode(const std::string& utf8Markup) const;
  // The line end the document uses first (CR LF or LF), encoded.
  std::string LineEnd() const { return Encode(crlf_ ? "\r\n" : "\n"); }
  // The blanks between the start of the line `offset` stands on and
  // `offset`, as the document's bytes; empty unless only blanks are there.
  std::string IndentBefore(uint64_t offset) const;

  // Whether new text can be written into it at all (not UTF-32).
  bool Writable() const;

  // In the start tag of `length` bytes at `offset`: where the value of the
  // attribute `name` (as written, "state" or "xml:lang") stands, between
  // its quotes; false when the tag has no such attribute.
  bool FindAttributeValue(uint64_t offset, uint64_t length, const std::string& name,
                          uint64_t* valueOffset, uint64_t* valueLength) const;
  // Where a new attribute goes in that tag: before its ">" or "/>".
  uint64_t AttributesEnd(uint64_t offset, uint64_t length) const;

 private:
  // The code unit (a byte, or two) at `offset`.
  uint32_t UnitAt(uint64_t offset) const;
  size_t UnitBytes() const;
  // The tag's code units as characters, each beyond ASCII as "?".
  std::string AsciiUnits(uint64_t offset, uint64_t length) const;

  const std::string& bytes_;
  XmlInput::Form form_;
  bool utf8_ = true;
  bool crlf_ = false;
};

#endif  // TARVENNA_DOCUMENTS_XML_DOCUMENT_TEXT_H_
