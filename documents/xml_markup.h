// Small pieces the XML document readers and writers share: an attribute of
// a start tag as the stream gives it, text made safe for new markup, and
// reading a document for a writer that splices into its bytes.

#ifndef TARVENNA_DOCUMENTS_XML_MARKUP_H_
#define TARVENNA_DOCUMENTS_XML_MARKUP_H_

#include <cstring>
#include <string>

#include "documents/memory_input.h"
#include "interchange/escape_xml.h"
#include "interchange/xml_stream.h"

// The value of the attribute `name`, or null.
inline const char* XmlAttribute(const char** attributes, const char* name) {
  for (int i = 0; attributes[i]; i += 2) {
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  }
  return nullptr;
}

// A UTF-8 text as the content of new markup, or (`attribute`) as an
// attribute value in double quotes.
inline std::string EscapedXml(std::string text, bool attribute) {
  ReplaceXmlForbiddenCharacters(text);
  EscapeXml(text, attribute, false);
  return text;
}

// Reads `bytes` whole through `stream`. False, with why in `why`, when the
// document is not read to its end, or (UTF-32, which the parser reads
// decoded) when the places the stream tells are not those of its bytes, so
// that nothing could be spliced into them.
inline bool ReadForSplicing(XmlStream& stream, const std::string& bytes, XmlReadOutcome* why) {
  MemoryInput input(bytes);
  *why = stream.Read(input);
  if (why->result != XmlReadOutcome::Result::kDone) return false;
  if (stream.BytesAreTheFiles()) return true;
  why->result = XmlReadOutcome::Result::kMalformed;
  why->detail = "a document in UTF-32 cannot be written back";
  return false;
}

#endif  // TARVENNA_DOCUMENTS_XML_MARKUP_H_
