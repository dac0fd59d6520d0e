// The names of XLIFF's elements as a namespace-aware XmlStream gives them:
// whatever prefix a document binds XLIFF's namespace to ("xlf:trans-unit"
// is a <trans-unit>), and an element of another vocabulary is not
// XLIFF's, whatever its local name.

#ifndef TARVENNA_DOCUMENTS_XLIFF_NAMES_H_
#define TARVENNA_DOCUMENTS_XLIFF_NAMES_H_

#include <string>

#include "interchange/xml_stream.h"

// XLIFF 1.1, 1.2 and 2.x each have a namespace; 1.0 documents were written
// without one.
inline bool IsXliffNamespace(const std::string& uri) {
  return uri.empty() || uri.rfind("urn:oasis:names:tc:xliff:document:", 0) == 0;
}

// The element's local name if it is XLIFF's; empty otherwise.
inline std::string XliffLocal(const char* name) {
  const XmlName parted(name);
  return IsXliffNamespace(parted.uri) ? parted.local : std::string();
}

// What goes before an element's name to write another element of the
// same vocabulary: "xlf:", or nothing.
inline std::string PrefixOf(const char* name) {
  const XmlName parted(name);
  return parted.prefix.empty() ? std::string() : parted.prefix + ":";
}

#endif  // TARVENNA_DOCUMENTS_XLIFF_NAMES_H_
