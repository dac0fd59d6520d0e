// Every character becomes UTF-16. A TM in windows-1252 (the default) has its
// bytes 0x80 to 0x9F written as the characters they stand for there: the
// euro sign, typographic quotes, dashes. A UTF-8 TM writes every character,
// those beyond U+FFFF as surrogate pairs. Any other TM is read as
// ISO-8859-1, where those bytes are control codes, written as "?".

#include "interchange/export_tmx.h"

#include <string>

#include "engine/tm_format.h"
#include "interchange/entry_walk.h"
#include "interchange/escape_xml.h"
#include "interchange/export_file.h"
#include "interchange/output_buffer.h"
#include "engine/utf8.h"
#include "engine/windows1252.h"

namespace {

enum class TmBytes { kWindows1252, kUtf8, kLatin1 };

TmBytes TmBytesOf(const std::string& encodingName) {
  if (IsWindows1252Name(encodingName)) return TmBytes::kWindows1252;
  return IsUtf8EncodingName(encodingName) ? TmBytes::kUtf8 : TmBytes::kLatin1;
}

class Utf16Output {
 public:
  Utf16Output(WritableFile* file, TmBytes tmBytes) : buffer_(file), tmBytes_(tmBytes) {}

  // Fixed markup: ASCII with its CR LF line ends spelled out.
  void Markup(const char* text) {
    for (; *text; ++text) Unit(static_cast<uint8_t>(*text));
  }

  // A text of the TM, in the TM's encoding.
  void Text(const std::string& bytes) {
    if (tmBytes_ == TmBytes::kUtf8) return Utf8Text(bytes);
    for (char c : bytes) {
      const uint8_t b = static_cast<uint8_t>(c);
      if (tmBytes_ == TmBytes::kLatin1) {
        Unit(b);
        continue;
      }
      const int32_t unicode = Windows1252ToUnicode(b);
      Unit(unicode < 0 ? '?' : static_cast<uint16_t>(unicode));
    }
  }

  void Bytes(const char* bytes, size_t length) { buffer_.Put(bytes, length); }
  void FlushIfFull() { buffer_.FlushIfFull(); }
  const Status& Flush() { return buffer_.Flush(); }

 private:
  void Utf8Text(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      int32_t c = DecodeUtf8(bytes, i);
      // A damaged TM's stray bytes; the two noncharacters XML forbids.
      if (c < 0) c = 0xFFFD;
      if (c == 0xFFFE || c == 0xFFFF) c = '?';
      if (c > 0xFFFF) {
        Unit(static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
        Unit(static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        Unit(static_cast<uint16_t>(c));
      }
    }
  }

  void Unit(uint16_t unit) {
    buffer_.Put(static_cast<char>(unit & 0xFF));
    buffer_.Put(static_cast<char>(unit >> 8));
  }

  OutputBuffer buffer_;
  TmBytes tmBytes_;
};

}  // namespace

ExportReport ExportTmx(TranslationMemory& tm, const std::string& fileName,
                       const char* toolName, const char* toolVersion,
                       bool withKeys, const ProgressCallback& progress) {
  ExportFile file(tm, fileName);
  if (!file.ok()) return file.report();

  // Bytes that the output widens as ISO-8859-1 lose their C1 range to "?";
  // in windows-1252 that range holds real characters, and in UTF-8 the
  // bytes of characters, and is kept.
  const TmBytes tmBytes = TmBytesOf(tm.Info().encoding);
  const bool c1 = tmBytes == TmBytes::kLatin1;
  auto escaped = [c1](std::string text, bool quotes) {
    EscapeXml(text, quotes, c1);
    return text;
  };
  const std::string sourceLang = escaped(tm.Info().sourceLocale, true);
  const std::string targetLang = escaped(tm.Info().targetLocale, true);

  Utf16Output out(file.get(), tmBytes);
  out.Bytes("\xFF\xFE", 2);
  out.Markup("<?xml version='1.0' encoding='iso-10646-ucs-2' ?>\r\n"
             "<!DOCTYPE tmx SYSTEM 'tmx11.dtd'>\r\n"
             "<tmx version='1.1'>\r\n"
             " <header\r\n  creationtool='");
  out.Text(toolName);
  out.Markup("'\r\n  creationtoolversion='");
  out.Text(toolVersion);
  out.Markup("'\r\n  datatype='plaintext'\r\n"
             "  segtype='paragraph'\r\n  adminlang='EN-US'\r\n  srclang='");
  out.Text(sourceLang);
  out.Markup("'\r\n  o-tmf='zqVanrix'\r\n >\r\n </header>\r\n <body>\r\n");

  const WalkEnd walk = WalkEntries(
      tm,
      [&](const TmEntry& entry, const std::string& keyWords, int32_t number, const EntryHistory*) {
        file.Note(entry);
        out.Markup("  <tu tuid='");
        out.Text(entry.id.empty() ? std::to_string(number) : escaped(entry.id, true));
        out.Markup("'>\r\n");
        if (withKeys) {
          out.Markup("   <prop type='tmkey'>");
          out.Text(keyWords);
          out.Markup("</prop>\r\n");
        }
        if (entry.x != -1) {
          out.Markup("   <prop type='coord'>");
          out.Text(std::to_string(entry.x) + ";" + std::to_string(entry.y) + ";" +
                   std::to_string(entry.cx) + ";" + std::to_string(entry.cy));
          out.Markup("</prop>\r\n");
        }
        if (!entry.type.empty()) {
          out.Markup("   <prop type='type'>");
          out.Text(escaped(entry.type, false));
          out.Markup("</prop>\r\n");
        }
        out.Markup("   <tuv lang='");
        out.Text(sourceLang);
        out.Markup("'>\r\n    <seg>");
        out.Text(escaped(entry.source, false));
        out.Markup("</seg>\r\n   </tuv>\r\n   <tuv lang='");
        out.Text(targetLang);
        out.Markup("'>\r\n    <seg>");
        out.Text(escaped(entry.target, false));
        out.Markup("</seg>\r\n   </tuv>\r\n  </tu>\r\n");
        out.FlushIfFull();
      },
      progress);
  out.Markup(" </body>\r\n</tmx>\r\n");

  return file.Finish(out.Flush(), walk);
}
