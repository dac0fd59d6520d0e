/*
 * Parses a gettext PO catalog line by line into entries that keep the byte ranges of their flags,
 * previous-msgid and msgstr lines, and offers each live message with a msgid as a unit. Texts are
 * decoded through the header's charset when it names one other than UTF-8 or ASCII. Filling
 * records splices of new msgstr lines, fuzzy flags and a previous msgid, and Written applies them,
 * so every other byte, obsolete messages and comments included, stays as read. ReadPoDocument ties
 * parsing, charset choice and the header together.
 */
#include "documents/po_document.h"

#include <cctype>
#include <vector>

#include "documents/byte_splice.h"
#include "documents/text_charset.h"

namespace {

// One line of the catalog: its byte range in the whole file, its text without CR or LF, and its
// number from 1.
struct Line {
  uint64_t begin = 0;
  uint64_t end = 0;  // after its line end
  std::string text;  // without the line end
  int64_t number = 0;
};

std::vector<Line> LinesOf(const std::string& bytes) {
  std::vector<Line> lines;
  uint64_t begin = 0;
  int64_t number = 1;
  while (begin < bytes.size()) {
    size_t newline = bytes.find('\n', begin);
    const uint64_t end = newline == std::string::npos ? bytes.size() : newline + 1;
    uint64_t textEnd = newline == std::string::npos ? bytes.size() : newline;
    // Some tools end lines with CR CR LF; every CR before the LF is its end.
    while (textEnd > begin && bytes[textEnd - 1] == '\r') --textEnd;
    lines.push_back(Line{begin, end, bytes.substr(begin, textEnd - begin), number++});
    begin = end;
  }
  return lines;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// The text of a quoted PO string that `line` holds from its first quote;
// false when it holds none, or it does not end where the line does.
bool Unquote(const std::string& line, std::string* out) {
  const size_t open = line.find('"');
  const size_t close = line.find_last_not_of(" \t");
  // A quote was found, so close is a real position; a line with a lone quote fails the close ==
  // open test.
  if (open == std::string::npos || close == open || line[close] != '"') return false;
  for (size_t i = open + 1; i < close; ++i) {
    if (line[i] != '\\') {
      if (line[i] == '"') return false;
      out->push_back(line[i]);
      continue;
    }
    // A backslash needs a following character before the closing quote; an escape not listed, such
    // as an octal one, makes the string ill-formed.
    if (++i >= close) return false;
    switch (line[i]) {
      case 'n': out->push_back('\n'); break;
      case 't': out->push_back('\t'); break;
      case 'r': out->push_back('\r'); break;
      case 'a': out->push_back('\a'); break;
      case 'b': out->push_back('\b'); break;
      case 'f': out->push_back('\f'); break;
      case 'v': out->push_back('\v'); break;
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      default: return false;
    }
  }
  return true;
}

// Escapes only LF, tab, CR, backslash and quote; every other byte is copied.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default: out.push_back(c);
    }
  }
  return out + "\"";
}

// `keyword` and its string as gettext writes them: one line, or, for a
// text with line breaks inside it, an empty first line and a line for each
// piece ending in a line break.
std::string Keyword(const std::string& prefix, const std::string& keyword,
                    const std::string& text, const std::string& lineEnd) {
  const size_t firstBreak = text.find('\n');
  // One line when there is no break or the only one ends the text; a, LF, b instead gives msgid
  // with an empty string, then a line for a with its break, then a line for b.
  if (firstBreak == std::string::npos || firstBreak + 1 == text.size()) {
    return prefix + keyword + " " + Quoted(text) + lineEnd;
  }
  std::string out = prefix + keyword + " \"\"" + lineEnd;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end + 1;
    out += prefix + Quoted(text.substr(from, end - from)) + lineEnd;
    from = end;
  }
  return out;
}

struct Range {
  uint64_t begin = 0, end = 0;
};

// A message as parsed; its ranges point into the catalog's bytes so that fills splice only them,
// and a msgctxt is noted by position, its text not kept.
struct PoEntry {
  int64_t line = 0;  // of its first keyword
  bool hasFlags = false;
  Range flags;       // the "#," line
  std::string flagsText;
  std::vector<Range> previous;  // "#|" lines
  uint64_t keywordsBegin = 0;   // the first msgctxt or msgid line
  bool hasId = false;
  std::string msgid;
  bool plural = false;
  bool hasMsgstr = false;
  std::string msgstr;
  Range msgstrLines;
  bool obsolete = false;
};

// The words of a "#," line.
std::vector<std::string> FlagsOf(const std::string& flagsText) {
  std::vector<std::string> flags;
  // Starts after the #, and trims each comma-separated word: #, fuzzy, c-format gives fuzzy and
  // c-format.
  for (size_t from = 2; from < flagsText.size();) {
    size_t comma = flagsText.find(',', from);
    if (comma == std::string::npos) comma = flagsText.size();
    std::string word = flagsText.substr(from, comma - from);
    word.erase(0, word.find_first_not_of(" \t"));
    const size_t last = word.find_last_not_of(" \t");
    word.erase(last == std::string::npos ? 0 : last + 1);
    if (!word.empty()) flags.push_back(word);
    from = comma + 1;
  }
  return flags;
}

bool HasFlag(const std::string& flagsText, const std::string& flag) {
  for (const std::string& word : FlagsOf(flagsText)) {
    if (word == flag) return true;
  }
  return false;
}

// c-format, python-format, ...: but not no-c-format.
bool IsFormatString(const std::string& flagsText) {
  const std::string suffix = "-format";
  for (const std::string& word : FlagsOf(flagsText)) {
    // Longer than the suffix, so -format alone counts as no format flag.
    if (word.size() > suffix.size() && !StartsWith(word, "no-") &&
        word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

// Reads the entries of a catalog, line by line.
class PoParser {
 public:
  explicit PoParser(const std::string& bytes) : lines_(LinesOf(bytes)) {}

  // Stops at the first line Take rejects, with that line's number; after the last line the open
  // message is closed, and the first message without msgstr, if any, is the fault.
  bool Parse(std::string* why, uint64_t* where) {
    for (const Line& line : lines_) {
      if (!Take(line)) {
        *why = why_;
        *where = static_cast<uint64_t>(line.number);
        return false;
      }
    }
    Close();
    if (missingLine_ == 0) return true;
    *why = "a message without msgstr";
    *where = static_cast<uint64_t>(missingLine_);
    return false;
  }

  std::vector<PoEntry>& entries() { return entries_; }

 private:
  // The keyword whose string a continuation line extends; kOtherStr stands for msgstr[n], whose
  // strings are checked and dropped.
  enum class Field { kNone, kContext, kId, kPlural, kStr, kOtherStr };

  bool Take(const Line& line) {
    const std::string& text = line.text;
    // A blank line ends any message.
    if (IsBlank(text)) {
      Close();
      return true;
    }
    // An obsolete message ends where anything else begins.
    if (open_ && current_.obsolete && !StartsWith(text, "#~")) Close();
    if (StartsWith(text, "#~")) {
      // Obsolete: kept as it is, never a unit.
      if (open_ && current_.hasId && !current_.obsolete) Close();
      Open();
      current_.obsolete = true;
      field_ = Field::kNone;
      return true;
    }
    if (text[0] == '#') {
      // A comment after a keyword belongs to the next message.
      if (field_ != Field::kNone) Close();
      Open();
      if (StartsWith(text, "#,")) {
        current_.hasFlags = true;
        current_.flags = Range{line.begin, line.end};
        current_.flagsText = text;
      } else if (StartsWith(text, "#|")) {
        current_.previous.push_back(Range{line.begin, line.end});
      }
      return true;
    }
    if (text[0] == '"') return Continue(line);
    return Keyword(line);
  }

  bool Keyword(const Line& line) {
    const std::string& text = line.text;
    std::string value;
    if (!Unquote(text, &value)) return Fail("a keyword without a well-formed string");
    if (StartsWith(text, "msgctxt ") || StartsWith(text, "msgid ")) {
      // A msgid or msgctxt after a msgstr starts a new message even without a blank line between
      // them.
      if (field_ == Field::kStr || field_ == Field::kOtherStr) Close();
      Open();
      // keywordsBegin is where a fuzzy flag and previous msgid are later inserted: the msgctxt
      // line when there is one, since a msgid after it sees field_ kContext.
      if (current_.keywordsBegin == 0 && !current_.hasId && field_ != Field::kContext) {
        current_.keywordsBegin = line.begin;
        current_.line = line.number;
      }
      if (StartsWith(text, "msgctxt ")) {
        field_ = Field::kContext;
        return true;
      }
      current_.hasId = true;
      current_.msgid = value;
      field_ = Field::kId;
      return true;
    }
    // Every other keyword needs a msgid before it in the same message.
    if (!open_ || !current_.hasId) return Fail("a message without msgid");
    if (StartsWith(text, "msgid_plural ")) {
      current_.plural = true;
      field_ = Field::kPlural;
    } else if (StartsWith(text, "msgstr ")) {
      current_.hasMsgstr = true;
      current_.msgstr = value;
      current_.msgstrLines = Range{line.begin, line.end};
      field_ = Field::kStr;
    } else if (StartsWith(text, "msgstr[")) {
      field_ = Field::kOtherStr;
    } else {
      return Fail("a line that is no PO keyword, string or comment");
    }
    return true;
  }

  bool Continue(const Line& line) {
    std::string value;
    if (field_ == Field::kNone || !Unquote(line.text, &value)) {
      return Fail("a string that continues nothing");
    }
    // Continuations of msgctxt, msgid_plural and msgstr[n] are checked for quoting but kept
    // nowhere.
    if (field_ == Field::kId) current_.msgid += value;
    if (field_ == Field::kStr) {
      current_.msgstr += value;
      // Extending msgstrLines makes a fill replace every line of the string.
      current_.msgstrLines.end = line.end;
    }
    return true;
  }

  void Open() {
    if (open_) return;
    open_ = true;
    current_ = PoEntry();
  }

  // Only the first message lacking msgstr is kept as the fault, plural ones excepted; comment
  // blocks with no msgid are dropped.
  void Close() {
    if (open_ && current_.hasId && !current_.obsolete && !current_.hasMsgstr &&
        !current_.plural && missingLine_ == 0) {
      missingLine_ = current_.line;
    }
    if (open_ && (current_.hasId || current_.obsolete)) entries_.push_back(current_);
    open_ = false;
    field_ = Field::kNone;
  }

  bool Fail(const char* why) {
    why_ = why;
    return false;
  }

  std::vector<Line> lines_;
  std::vector<PoEntry> entries_;
  PoEntry current_;
  bool open_ = false;
  Field field_ = Field::kNone;
  std::string why_;
  int64_t missingLine_ = 0;  // of the first message without msgstr
};

// Up to the next whitespace or semicolon: Content-Type: text/plain; charset=ISO-8859-1 followed by
// a break gives ISO-8859-1.
std::string CharsetOf(const std::string& header) {
  const size_t at = header.find("charset=");
  if (at == std::string::npos) return std::string();
  size_t end = at + 8;
  while (end < header.size() && !std::isspace(static_cast<unsigned char>(header[end])) &&
         header[end] != ';') {
    ++end;
  }
  return header.substr(at + 8, end - at - 8);
}

// Case is ignored; ASCII names count as UTF-8, since ASCII is a subset of it.
bool IsUtf8Charset(std::string charset) {
  for (char& c : charset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return charset == "UTF-8" || charset == "UTF8" || charset == "ASCII" || charset == "US-ASCII";
}

class PoDocument : public TranslatableDocument {
 public:
  // `charset`: the catalog's when it is not UTF-8 (nor a template's
  // "CHARSET"); null otherwise.
  PoDocument(std::string bytes, std::vector<PoEntry> entries, std::unique_ptr<TextCharset> charset)
      : bytes_(std::move(bytes)), entries_(std::move(entries)), charset_(std::move(charset)) {
    const size_t firstNewline = bytes_.find('\n');
    // Lines the fills insert end as the catalog's first line does, LF when it has none.
    lineEnd_ = firstNewline == std::string::npos ? "\n" : LineEndAt(firstNewline + 1);
    for (size_t i = 0; i < entries_.size(); ++i) {
      const PoEntry& entry = entries_[i];
      // Obsolete messages and the header (empty msgid) are no units, so unit indexes differ from
      // entry indexes; unitEntries_ maps one to the other.
      if (entry.obsolete || entry.msgid.empty()) continue;
      DocumentUnit unit;
      unit.line = entry.line;
      if (!Decoded(entry.msgid, &unit.source) || !Decoded(entry.msgstr, &unit.target)) {
        // An undecodable message gets no unit; the first one's line makes ReadPoDocument refuse
        // the catalog.
        if (undecodedLine_ == 0) undecodedLine_ = entry.line;
        continue;
      }
      if (entry.plural) unit.skip = UnitSkip::kPlural;
      unit.translated = !entry.msgstr.empty();
      unit.formatString = IsFormatString(entry.flagsText);
      // Empty msgstr: none; fuzzy flag: draft; otherwise translated, so no PO message is final.
      unit.targetState = entry.msgstr.empty() ? TargetState::kNone
                         : HasFlag(entry.flagsText, "fuzzy") ? TargetState::kDraft
                                                              : TargetState::kTranslated;
      units_.push_back(unit);
      unitEntries_.push_back(i);
    }
  }

  std::string FormatName() const override { return "PO"; }
  const std::vector<DocumentUnit>& units() const override { return units_; }

  bool CanHold(const std::string& text) const override {
    std::string bytes;
    return Encoded(text, &bytes);
  }

  void Fill(size_t unit, const UnitFill& fill) override {
    const PoEntry& entry = entries_[unitEntries_[unit]];
    // A plural message has forms, not one msgstr: its translator fills them.
    std::string target, hitSource;
    // A message with no msgstr, a plural one, or a text the charset cannot hold is left unchanged.
    if (!entry.hasMsgstr || entry.plural || !Encoded(fill.target, &target) ||
        !Encoded(fill.hitSource, &hitSource)) {
      return;
    }
    // The whole msgstr, continuation lines too, becomes new keyword lines, written with the old
    // last line's own end.
    splice_.Replace(entry.msgstrLines.begin, entry.msgstrLines.end - entry.msgstrLines.begin,
                    ::Keyword("", "msgstr", target, LineEndAt(entry.msgstrLines.end)));
    if (fill.needsReview) MarkFuzzy(entry, hitSource);
    // Only when the catalog has no charset of its own and the new text holds bytes from 0x80 up.
    if (!charset_ && !IsAscii(target)) SayUtf8();
  }

  // The first message whose texts are not of the catalog's charset; 0: none.
  int64_t undecodedLine() const { return undecodedLine_; }
  const PoEntry& entry(size_t index) const { return entries_[index]; }

  // A catalog keeps no candidates: an unfilled message stays as it is.
  void Offer(size_t, const UnitFill&) override {}

  std::string Written() const override { return splice_.Apply(bytes_); }

  void SetHeader(const PoEntry* header) { header_ = header; }

 private:
  bool Decoded(const std::string& bytes, std::string* utf8) const {
    if (!charset_) {
      *utf8 = bytes;
      return true;
    }
    return charset_->ToUtf8(bytes, utf8);
  }
  bool Encoded(const std::string& utf8, std::string* bytes) const {
    if (!charset_) {
      *bytes = utf8;
      return true;
    }
    return charset_->FromUtf8(utf8, bytes);
  }

  static bool IsAscii(const std::string& text) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
  }

  // The line end of the line that ends at `end`, as it is written (none
  // for a last line without one).
  std::string LineEndAt(uint64_t end) const {
    // Steps back over a run of CRs before the LF: for a line ending CR LF it returns those two
    // bytes.
    if (end == 0 || bytes_[end - 1] != '\n') return std::string();
    uint64_t start = end - 1;
    while (start > 0 && bytes_[start - 1] == '\r') --start;
    return bytes_.substr(start, end - start);
  }

  // The fuzzy flag, and the hit's source as the previous msgid, in place of
  // any the message had.
  void MarkFuzzy(const PoEntry& entry, const std::string& hitSource) {
    const std::string& lineEnd = lineEnd_;
    // Every #| line goes; the new previous msgid takes their place.
    for (const Range& previous : entry.previous) {
      splice_.Replace(previous.begin, previous.end - previous.begin, std::string());
    }
    if (entry.hasFlags && !HasFlag(entry.flagsText, "fuzzy")) {
      std::string flags = "#, fuzzy";
      // #, c-format becomes #, fuzzy, c-format; a flags line that already has fuzzy stays as it
      // is.
      for (const std::string& flag : FlagsOf(entry.flagsText)) flags += ", " + flag;
      splice_.Replace(entry.flags.begin, entry.flags.end - entry.flags.begin,
                      flags + LineEndAt(entry.flags.end));
    } else if (!entry.hasFlags) {
      splice_.Insert(entry.keywordsBegin, "#, fuzzy" + lineEnd);
    }
    // Both inserts share keywordsBegin, and ByteSplice keeps insertions in the order made, so the
    // #, fuzzy line comes before the #| msgid lines.
    splice_.Insert(entry.keywordsBegin, ::Keyword("#| ", "msgid", hitSource, lineEnd));
  }

  // A template's header names no charset yet; what was filled is UTF-8.
  void SayUtf8() {
    // Done at most once, and only once a header is set; a header naming a real charset has no
    // placeholder, so nothing changes.
    if (saidUtf8_ || !header_) return;
    saidUtf8_ = true;
    const std::string placeholder = "charset=CHARSET";
    const size_t at = bytes_.find(placeholder, header_->msgstrLines.begin);
    // The placeholder counts only inside the header's msgstr lines.
    if (at != std::string::npos && at < header_->msgstrLines.end) {
      splice_.Replace(at, placeholder.size(), "charset=UTF-8");
    }
  }

  std::string bytes_;
  std::vector<PoEntry> entries_;
  std::unique_ptr<TextCharset> charset_;
  int64_t undecodedLine_ = 0;
  std::vector<DocumentUnit> units_;
  std::vector<size_t> unitEntries_;  // the entry of each unit
  const PoEntry* header_ = nullptr;
  std::string lineEnd_;
  ByteSplice splice_;
  bool saidUtf8_ = false;
};

}  // namespace

bool LooksLikePo(const std::string& bytes) {
  // Skips those three bytes when the file begins with them.
  size_t at = StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    // A CR-only line is tested apart because IsBlank sees only spaces and tabs; the first line
    // that is neither blank nor a comment decides.
    if (!IsBlank(line) && line != "\r" && line[0] != '#') {
      return StartsWith(line, "msgid ") || StartsWith(line, "msgctxt ");
    }
    at = end + 1;
  }
  return false;
}

std::unique_ptr<TranslatableDocument> ReadPoDocument(std::string bytes, std::string* why,
                                                     uint64_t* line) {
  uint64_t where = 0;
  // line may be null; the place then goes to a local.
  if (!line) line = &where;
  PoParser parser(bytes);
  if (!parser.Parse(why, line)) return nullptr;
  // The header names the catalog's charset; a template's is "CHARSET" yet.
  const PoEntry* header = nullptr;
  // The header is the first live message with an empty msgid.
  for (const PoEntry& entry : parser.entries()) {
    if (!entry.obsolete && entry.msgid.empty()) {
      header = &entry;
      break;
    }
  }
  const std::string name = header ? CharsetOf(header->msgstr) : std::string();
  std::unique_ptr<TextCharset> charset;
  // A template's CHARSET, no name at all, UTF-8 or ASCII all leave the bytes read as UTF-8, with
  // no converter.
  if (!name.empty() && name != "CHARSET" && !IsUtf8Charset(name)) {
    charset = TextCharset::Open(name, why);
    if (!charset) {
      *line = static_cast<uint64_t>(header->line);
      return nullptr;
    }
  }
  // The header's index is taken before the entries move into the document, and SetHeader points
  // into the document's own copy, which SayUtf8 reads during later fills.
  const size_t headerIndex = header ? static_cast<size_t>(header - parser.entries().data()) : 0;
  auto document = std::make_unique<PoDocument>(std::move(bytes), std::move(parser.entries()),
                                               std::move(charset));
  if (header) document->SetHeader(&document->entry(headerIndex));
  // The decoding fault is found by the constructor, so the document is built before it can be
  // refused.
  if (document->undecodedLine() != 0) {
    *why = "the message's texts are not " + name + ", the catalog's charset";
    *line = static_cast<uint64_t>(document->undecodedLine());
    return nullptr;
  }
  return document;
}
