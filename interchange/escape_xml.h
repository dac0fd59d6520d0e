// EscapeXml: makes an 8-bit text safe to stand in an XML document, as
// element content or as an attribute value delimited by apostrophes.

#ifndef TARVENNA_INTERCHANGE_ESCAPE_XML_H_
#define TARVENNA_INTERCHANGE_ESCAPE_XML_H_

#include <string>

// Replaces `text` by its escaped form and returns its characters (valid
// while `text` is unchanged):
//   &  -> &amp;      <  -> &lt;      > after "]]" -> &gt;
//   "  -> &quot;  and  '  -> &apos;  with `quotes` (attribute values)
//   0x80-0x9F -> ?   with `c1`, for output that widens bytes as ISO-8859-1
//   controls XML forbids (below 0x20 but TAB, LF, CR) -> ?
// Other bytes pass unchanged; no byte is decoded.
const char* EscapeXml(std::string& text, bool quotes, bool c1);

// Makes a UTF-8 text safe for an XML document in UTF-8 or UTF-16: its two
// noncharacters that XML forbids, U+FFFE and U+FFFF, become "?", as the
// forbidden controls do.
void ReplaceXmlForbiddenCharacters(std::string& utf8);

// Whether `text`, in a TM's encoding, holds a character that no XML 1.0
// document can carry, escaped or not, and that an export therefore writes
// as "?": a control character other than TAB, LF and CR; in a UTF-8 TM
// U+FFFE and U+FFFF; in a windows-1252 TM a byte that encoding leaves
// undefined.
bool HoldsCharactersXmlCannotCarry(const std::string& text, bool utf8,
                                   bool windows1252);

// The characters of a UTF-8 text that no XML 1.0 document can carry (the
// controls but TAB, LF and CR; U+FFFE, U+FFFF), named "U+0001" once each in
// the order met; empty when there are none. A text the user gives is
// refused with them named rather than stored, since no export could write
// it back.
std::string CharactersXmlCannotCarry(const std::string& utf8);

// Whether `name` can stand as the encoding of an XML declaration:
// [A-Za-z] ([A-Za-z0-9._] | '-')*.
bool IsXmlEncodingName(const std::string& name);

#endif  // TARVENNA_INTERCHANGE_ESCAPE_XML_H_
