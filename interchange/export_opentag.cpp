// The texts are written as the bytes they hold, in the encoding the TM
// header names; in a windows-1252 TM the five bytes that encoding leaves
// undefined become "?", as no reader could decode them, and in a UTF-8 TM
// the two characters XML forbids do. Line ends are CR LF
// on every platform, so that one TM gives one file everywhere.

#include "interchange/export_opentag.h"

#include <memory>
#include <string>

#include "engine/tm_format.h"
#include "interchange/entry_walk.h"
#include "interchange/escape_xml.h"
#include "interchange/export_file.h"
#include "interchange/output_buffer.h"
#include "engine/tm_text_encoding.h"
#include "engine/utf8.h"
#include "engine/windows1252.h"

namespace {

// Buffers the document and turns each LF into CR LF, except where a CR
// already stands before it: a text typed over several lines holds CR LF
// pairs, and doubling their CR would make two line ends of one.
class CrLfOutput {
 public:
  explicit CrLfOutput(WritableFile* file) : buffer_(file) {}

  void Write(const std::string& text) {
    for (char c : text) {
      if (c == '\n' && previous_ != '\r') buffer_.Put('\r');
      buffer_.Put(c);
      previous_ = c;
    }
    buffer_.FlushIfFull();
  }

  const Status& Flush() { return buffer_.Flush(); }

 private:
  OutputBuffer buffer_;
  char previous_ = 0;
};

// Escapes every text taken from the TM for the document.
class TextEscaper {
 public:
  explicit TextEscaper(const std::string& encodingName)
      : windows1252_(IsWindows1252Name(encodingName)),
        utf8_(IsUtf8EncodingName(encodingName)),
        encoding_(encodingName) {}

  std::string operator()(std::string text, bool quotes) const {
    // A damaged UTF-8 TM's stray bytes would make the document unreadable.
    if (utf8_ && !IsValidUtf8(text)) text = encoding_.ToUtf8(text);
    EscapeXml(text, quotes, false);
    if (windows1252_) ReplaceUndefinedWindows1252(text);
    if (utf8_) ReplaceXmlForbiddenCharacters(text);
    return text;
  }

 private:
  bool windows1252_;
  bool utf8_;
  TmTextEncoding encoding_;
};

// The attributes of one entry's grp element: always id (the entry's own or
// its running number), then type and coord when the entry has them.
std::string GroupAttributes(const TmEntry& entry, int32_t number,
                            const TextEscaper& escape) {
  std::string attributes = " id='";
  attributes += entry.id.empty() ? std::to_string(number) : escape(entry.id, true);
  attributes += "'";
  if (!entry.type.empty()) attributes += " type='" + escape(entry.type, true) + "'";
  if (entry.x >= 0) {
    attributes += "  coord='" + std::to_string(entry.x) + ";" +
                  std::to_string(entry.y) + ";" + std::to_string(entry.cx) +
                  ";" + std::to_string(entry.cy) + "'";
  }
  return attributes;
}

// The TM's path as the document's encoding writes it: the file system's
// names are UTF-8 (on Windows as this program passes them), so a
// windows-1252 TM takes each character it has and "?" for the others. A
// name that is no UTF-8 came from a system that uses an 8-bit encoding for
// its names, and is kept as it is.
std::string PathInTmEncoding(const TranslationMemory& tm) {
  const std::string& path = tm.Name();
  if (!IsWindows1252Name(tm.Info().encoding) || !IsValidUtf8(path)) return path;
  return Utf8ToWindows1252(path);
}

}  // namespace

ExportReport ExportOpenTag(TranslationMemory& tm, const std::string& fileName,
                           const char* toolName, bool withKeys,
                           const ProgressCallback& progress) {
  // A name that cannot stand in the declaration (a damaged or foreign TM's)
  // would make a document no parser reads.
  if (tm.IsOpen() && !IsXmlEncodingName(tm.Info().encoding)) {
    ExportReport report;
    report.result = ExportResult::kEncodingNotDeclarable;
    report.encoding = tm.Info().encoding;
    return report;
  }
  ExportFile file(tm, fileName);
  if (!file.ok()) return file.report();

  const TextEscaper escape(tm.Info().encoding);
  const std::string sourceLang = escape(tm.Info().sourceLocale, true);
  const std::string targetLang = escape(tm.Info().targetLocale, true);
  CrLfOutput out(file.get());
  out.Write("<?xml version='1.0' encoding='" + tm.Info().encoding + "' ?>\n");
  out.Write("<opentag version='1.2'>\n <file tool='" + std::string(toolName) +
            "' lc='" + sourceLang + "' original='" +
            escape(PathInTmEncoding(tm), true) + "' datatype='plaintext'>\n");

  const WalkEnd walk = WalkEntries(
      tm,
      [&](const TmEntry& entry, const std::string& keyWords, int32_t number, const EntryHistory*) {
        file.Note(entry);
        out.Write("  <grp" + GroupAttributes(entry, number, escape) + ">\n");
        if (withKeys) {
          out.Write("   <prop type='tmkey'>" + keyWords + "</prop>\n");
        }
        out.Write("   <p lc='" + sourceLang + "'>" + escape(entry.source, false) +
                  "</p>\n   <p lc='" + targetLang + "'>" +
                  escape(entry.target, false) + "</p>\n  </grp>\n");
      },
      progress);
  out.Write(" </file>\n</opentag>\n");
  return file.Finish(out.Flush(), walk);
}
