// TmxReader: the translation units of a TMX document, one at a time, as an
// XML parser (expat) streams through the file: any size is read in bounded
// memory.
//
// It reads TMX 1.1 to 1.4b as tools write them: UTF-8 with or without a
// byte-order mark, UTF-16 and UTF-32 of either byte order (whatever the
// declaration names, so that "iso-10646-ucs-2" files read too), ISO-8859-1
// and windows-1252. A segment's text is the character data of <seg> and of
// <hi> inside it; the native codes of <bpt>, <ept>, <it>, <ph> and <ut> and
// everything in <sub> are left out, but for a code whose native text is
// only white space (a TAB, a line break), which stands for that space and
// is kept. Texts come out as UTF-8.
//
// Hostile input is safe: no DTD, external entity or URL is ever loaded; a
// document that declares entities of its own, or uses one that only its
// DTD declares, is refused; texts longer than any entry could hold are cut
// off (and marked) rather than kept; a piece of markup longer than 1 MB,
// elements nested more than 64 deep, or a unit of more than 10,000
// variants end the read as malformed, so time and memory stay bounded.

#ifndef TARVENNA_INTERCHANGE_TMX_READER_H_
#define TARVENNA_INTERCHANGE_TMX_READER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/env.h"
#include "interchange/xml_stream.h"

struct TmxHeader {
  std::string version;       // of <tmx>
  std::string creationTool;  // of <header>
  std::string sourceLanguage;
};

struct TmxVariant {
  std::string language;  // xml:lang, or the older lang
  std::string text;      // of all its segments
  bool tooLong = false;  // cut off at TmxReader::kMaxTextBytes
  int segments = 0;      // one in a valid document
};

struct TmxUnit {
  int64_t number = 0;  // its place in the document, from 1
  int64_t line = 0;    // the line its <tu> begins at
  bool hasTuid = false;
  std::string tuid;
  // Who made and last changed it, when (TMX's dates, as the document has
  // them); empty where the document does not say.
  std::string creationDate, creationId, changeDate, changeId;
  std::vector<std::pair<std::string, std::string>> properties;  // type, text
  std::vector<TmxVariant> variants;

  // The text of the first property of type `type`, or null.
  const std::string* Property(const std::string& type) const;
};

class TmxReader {
 public:
  // Far more than any entry can hold (5,120 bytes in its TM's encoding).
  static constexpr size_t kMaxTextBytes = 64 * 1024;

  using Outcome = XmlReadOutcome;

  // Called with the header before the first unit; and with each unit, in
  // the document's order. A unit handler that returns false stops the read.
  using HeaderHandler = std::function<void(const TmxHeader&)>;
  using UnitHandler = std::function<bool(const TmxUnit&)>;

  static Outcome Read(SequentialFile& file, const HeaderHandler& onHeader,
                      const UnitHandler& onUnit);
};

#endif  // TARVENNA_INTERCHANGE_TMX_READER_H_
