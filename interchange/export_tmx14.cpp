/*
 * Writes the open TM as a UTF-8 TMX 1.4 document through one OutputBuffer: the header, then one tu
 * for each entry that WalkEntries hands over, then the closing tags. Every text of the TM goes
 * through Utf8Escaper, which converts it from the TM's encoding to UTF-8 before escaping it.
 * History names are converted from UTF-8 instead. ExportFile opens the target, notes each entry,
 * and turns the final flush status and the walk's end into the report.
 */
#include "interchange/export_tmx14.h"

#include <string>

#include "interchange/entry_walk.h"
#include "interchange/escape_xml.h"
#include "interchange/export_file.h"
#include "interchange/output_buffer.h"
#include "interchange/tmx_date.h"
#include "engine/tm_text_encoding.h"

namespace {

// A text of the TM as UTF-8 XML: escaped, with the white space that XML
// would otherwise change (a CR always; in an attribute, TAB and LF too)
// written as character references.
class Utf8Escaper {
 public:
  // The encoding of the bytes that Escape will receive; ToUtf8 converts from it.
  explicit Utf8Escaper(const std::string& encodingName) : encoding_(encodingName) {}

  std::string Content(const std::string& bytes) const { return Escape(bytes, false); }
  std::string Attribute(const std::string& bytes) const { return Escape(bytes, true); }

 private:
  std::string Escape(const std::string& bytes, bool attribute) const {
    // Converting first lets escaping and the forbidden-character replacement work on characters
    // rather than on the TM's bytes.
    std::string text = encoding_.ToUtf8(bytes);
    EscapeXml(text, attribute, false);
    ReplaceXmlForbiddenCharacters(text);
    std::string out;
    // The output is at least as long as the input, since each byte is either kept or replaced by a
    // five-byte reference.
    out.reserve(text.size());
    for (char c : text) {
      // XML readers turn CR LF into LF in content, and white space into spaces in attributes; a
      // reference survives both. For example, "a\r\nb" becomes "a&#xD;\nb" in content and
      // "a&#xD;&#xA;b" in an attribute.
      if (c == '\r') {
        out += "&#xD;";
      } else if (attribute && c == '\n') {
        out += "&#xA;";
      } else if (attribute && c == '\t') {
        out += "&#x9;";
      } else {
        out += c;
      }
    }
    return out;
  }

  TmTextEncoding encoding_;
};

// TMX's own attributes for who made and changed a unit, when; the names
// are the TM's users', UTF-8 whatever the TM's encoding.
std::string HistoryAttributes(const EntryHistory& history) {
  // The user names are UTF-8 whatever the TM's encoding, so they are converted from UTF-8 rather
  // than from the TM's encoding.
  const Utf8Escaper escape("UTF-8");
  std::string attributes;
  // An empty value leaves its attribute out, so a unit with no recorded creation or change carries
  // none of these attributes.
  const auto add = [&](const char* name, const std::string& value) {
    if (!value.empty()) attributes += std::string(" ") + name + "=\"" + escape.Attribute(value) + "\"";
  };
  add("creationdate", IsoToTmxDate(history.createdAt));
  add("creationid", history.createdBy);
  add("changedate", IsoToTmxDate(history.changedAt));
  add("changeid", history.changedBy);
  return attributes;
}

}  // namespace

ExportReport ExportTmx14(TranslationMemory& tm, const std::string& fileName,
                         const char* toolName, const char* toolVersion,
                         bool withKeys, const ProgressCallback& progress) {
  ExportFile file(tm, fileName);
  if (!file.ok()) return file.report();

  const Utf8Escaper escape(tm.Info().encoding);
  // Each locale is escaped once and reused for srclang and for every tuv.
  const std::string sourceLang = escape.Attribute(tm.Info().sourceLocale);
  const std::string targetLang = escape.Attribute(tm.Info().targetLocale);
  OutputBuffer out(file.get());
  // o-encoding names the TM's own encoding, although the document itself is UTF-8.
  out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
          "<tmx version=\"1.4\">\n"
          "  <header creationtool=\"" + escape.Attribute(toolName) +
          "\" creationtoolversion=\"" + escape.Attribute(toolVersion) +
          "\" datatype=\"plaintext\" segtype=\"paragraph\" adminlang=\"EN-US\""
          " srclang=\"" + sourceLang + "\" o-tmf=\"zqVanrix\" o-encoding=\"" +
          escape.Attribute(tm.Info().encoding) + "\"/>\n"
          "  <body>\n");

  const WalkEnd walk = WalkEntries(
      tm,
      [&](const TmEntry& entry, const std::string& keyWords, int32_t,
          const EntryHistory* history) {
        file.Note(entry);
        // tuid appears only when the entry has an ID, because the running number is ignored here.
        // The history attributes appear only when the walk supplies a history.
        out.Put("    <tu" +
                (entry.id.empty() ? std::string() : " tuid=\"" + escape.Attribute(entry.id) + "\"") +
                (history ? HistoryAttributes(*history) : std::string()) + ">\n");
        if (withKeys) {
          out.Put("      <prop type=\"x-tarvenna-key\">" +
                  escape.Content(keyWords) + "</prop>\n");
        }
        // The coordinates are plain integers, so they are written without escaping.
        if (entry.x != -1) {
          out.Put("      <prop type=\"x-tarvenna-coord\">" + std::to_string(entry.x) +
                  ";" + std::to_string(entry.y) + ";" + std::to_string(entry.cx) +
                  ";" + std::to_string(entry.cy) + "</prop>\n");
        }
        if (!entry.type.empty()) {
          out.Put("      <prop type=\"x-tarvenna-type\">" + escape.Content(entry.type) +
                  "</prop>\n");
        }
        out.Put("      <tuv xml:lang=\"" + sourceLang + "\">\n        <seg>" +
                escape.Content(entry.source) + "</seg>\n      </tuv>\n" +
                "      <tuv xml:lang=\"" + targetLang + "\">\n        <seg>" +
                escape.Content(entry.target) + "</seg>\n      </tuv>\n    </tu>\n");
        // Flushing as each unit ends keeps the buffer bounded; any write failure reaches the
        // report through Flush below.
        out.FlushIfFull();
      },
      progress);
  out.Put("  </body>\n</tmx>\n");
  return file.Finish(out.Flush(), walk);
}
