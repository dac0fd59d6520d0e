// What a file given to the import holds, told by its content rather than
// its name: a TMX document, another XML document, or tab-delimited lines.
//
// An XML document is known whatever its prolog (a byte-order mark, a
// declaration, comments, a DOCTYPE with an internal subset of any length,
// blank lines) in UTF-8, UTF-16 or UTF-32: the XML parser reads up to its
// root element. A file that begins with a tag but no prolog, and whose
// first line holds a TAB, is tab-delimited lines that begin with markup
// ("<b>Bold</b><TAB><b>Gras</b>"), unless its root is that of a document
// type an import knows. A file that cannot be read is not guessed at.

#ifndef TARVENNA_INTERCHANGE_DOCUMENT_KIND_H_
#define TARVENNA_INTERCHANGE_DOCUMENT_KIND_H_

#include <string>

#include "engine/env.h"

struct DocumentKind {
  enum class Kind {
    kTabDelimited,
    kTmx,         // an XML document whose root is <tmx>, or one that begins
                  // as XML and breaks before any root (the TMX import says
                  // where)
    kOtherXml,    // an XML document of another type: `root` names it
    kUnreadable,  // the file could not be read: `status` says why
  };
  Kind kind = Kind::kTabDelimited;
  std::string root;  // the root element's name, as written
  Status status;
};

DocumentKind KindOfDocument(Env* env, const std::string& fileName);

#endif  // TARVENNA_INTERCHANGE_DOCUMENT_KIND_H_
