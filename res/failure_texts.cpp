/*
 * Turns what happened when opening, changing, importing into or exporting a TM into the text a
 * user reads. Every text is a string-table entry filled in by FormatString, and file names and
 * other bytes of unknown encoding pass through Displayable first, so that they reach the text as
 * UTF-8. A change that failed while opening is worded by OpenFailureText, and an import the TM
 * refused ends with ChangeFailureText. Import summaries are built up one line per count, and then
 * the result either keeps them or replaces them.
 */
#include "res/failure_texts.h"

#include <utility>

#include "engine/tm_format.h"
#include "interchange/import_outcomes.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"
#include "shared_tm/shared_tm_address.h"

namespace {

// Paths are shown as UTF-8; a name in some 8-bit encoding is shown byte for
// byte as Latin-1 rather than dropped.
std::string Displayable(const std::string& bytes) {
  // Walks the bytes one sequence at a time. A well-formed UTF-8 sequence is copied as it is, and
  // any other byte is taken as a Latin-1 character and written in its two-byte UTF-8 form, so no
  // byte is dropped.
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte fixes the length: below 0x80 one byte, 0xC2–0xDF two, 0xE0–0xEF three,
    // 0xF0–0xF4 four. Continuation bytes (0x80–0xBF), 0xC0, 0xC1 and 0xF5 and up get 0, which
    // never counts as valid.
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF             ? 3
                    : lead >= 0xF0 && lead <= 0xF4             ? 4
                                                               : 0;
    // A sequence counts only if it fits before the end and each byte after the lead has the form
    // 10xxxxxx. A sequence cut short at the end falls back to Latin-1, one byte at a time.
    bool valid = length > 0 && i + length <= bytes.size();
    for (size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    }
    if (valid) {
      out.append(bytes, i, length);
      i += length;
    } else {
      // Bytes below 0x80 are always valid, so only 0x80 and up get here, and the first byte
      // written is 0xC2 or 0xC3: 0xE9 becomes 0xC3 0xA9. One byte is consumed, and the next is
      // tried again as a possible lead.
      out += static_cast<char>(0xC0 | (lead >> 6));
      out += static_cast<char>(0x80 | (lead & 0x3F));
      ++i;
    }
  }
  return out;
}

}  // namespace

// Copies the format one character at a time and puts the next argument in place of each %s or %d;
// both take the argument string as it is. Once the arguments run out, any further %s or %d stays
// in the text, and surplus arguments are ignored. A null from FindStringResource gives an empty
// result. With "Added %d of %s." and {"3", "10"} the result is "Added 3 of 10."
std::string FormatString(int id, std::initializer_list<std::string> arguments) {
  const char* format = FindStringResource(id);
  std::string text;
  auto next = arguments.begin();
  for (const char* p = format ? format : ""; *p; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd') && next != arguments.end()) {
      text += *next++;
      // Skips the conversion letter as well as the percent sign.
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

// Picks one text per OpenResult. Most texts name the path, and those whose cause has a reason
// (file system, lock, journal, server) also carry the status message. kNotFound is worded for a
// shared TM when the path is a shared-TM address. kOpened, kNoPermission and any value outside the
// list get the generic open-or-create text, which names no path.
std::string OpenFailureText(const TmFailure& failure) {
  const std::string path = Displayable(failure.path);
  const std::string& why = failure.status.message();
  switch (failure.openResult) {
    case OpenResult::kOpened: break;
    case OpenResult::kNotFound:
      return FormatString(IsSharedTmAddress(failure.path) ? IDS_SHARED_TM_NOT_FOUND
                                                          : IDS_OPEN_NOT_FOUND,
                          {path});
    case OpenResult::kExists: return FormatString(IDS_OPEN_EXISTS, {path});
    case OpenResult::kNoPermission:
      return FormatString(IDS_OPEN_OR_CREATE_FAILED, {});
    case OpenResult::kNotAFile:
      return FormatString(IDS_OPEN_NOT_A_FILE, {path, why});
    case OpenResult::kNotATm: return FormatString(IDS_OPEN_NOT_A_TM, {path});
    case OpenResult::kOtherLocales:
      return FormatString(IDS_OPEN_OTHER_LOCALES, {path});
    case OpenResult::kDamaged: return FormatString(IDS_OPEN_DAMAGED, {path});
    case OpenResult::kInUse: return FormatString(IDS_TM_IN_USE, {});
    case OpenResult::kBusy: return FormatString(IDS_TM_BUSY_OPENING, {});
    case OpenResult::kCannotLock:
      return FormatString(IDS_OPEN_CANNOT_LOCK, {path, why});
    case OpenResult::kHardLinked:
      return FormatString(IDS_OPEN_HARD_LINKED, {path});
    case OpenResult::kJournalUnreadable:
      return FormatString(IDS_JOURNAL_UNREADABLE, {path, why});
    case OpenResult::kJournalNotOurs:
      return FormatString(IDS_JOURNAL_NOT_OURS, {path});
    case OpenResult::kJournalDamaged:
      return FormatString(IDS_JOURNAL_DAMAGED, {path});
    case OpenResult::kJournalFailed:
      return FormatString(IDS_JOURNAL_FAILED, {path, why});
    case OpenResult::kRecoveryFailed:
      return FormatString(IDS_RECOVERY_FAILED, {path, why});
    case OpenResult::kIoError:
      return FormatString(IDS_OPEN_IO_ERROR, {path, why});
    case OpenResult::kServerFailed:
      return FormatString(IDS_SHARED_TM_OPEN_FAILED, {path, why});
    case OpenResult::kCancelled: return FormatString(IDS_OPEN_CANCELLED, {path});
  }
  return FormatString(IDS_OPEN_OR_CREATE_FAILED, {});
}

// An empty name means no journal was set aside, and the empty result tells the caller there is
// nothing to show.
std::string SetAsideJournalText(const std::string& aside) {
  if (aside.empty()) return std::string();
  return FormatString(IDS_JOURNAL_SET_ASIDE, {Displayable(aside)});
}

// Chooses the text by the failure's cause. A kOpen cause is worded exactly as a failed open, and
// any cause not listed gets the generic adding-entry text.
std::string ChangeFailureText(const TmFailure& failure) {
  const std::string path = Displayable(failure.path);
  const std::string& why = failure.status.message();
  switch (failure.cause) {
    case TmFailure::Cause::kJournal:
      return FormatString(IDS_JOURNAL_FAILED, {path, why});
    case TmFailure::Cause::kWrite:
      return FormatString(IDS_WRITE_FAILED, {path, why});
    case TmFailure::Cause::kServer:
      return FormatString(IDS_SHARED_TM_CHANGE_FAILED, {path, why});
    case TmFailure::Cause::kReadOnly:
      // A shared TM's database refused this role the change.
      if (IsSharedTmAddress(failure.path)) {
        return FormatString(IDS_SHARED_TM_READ_ONLY, {path, why});
      }
      // A read-only refusal outside a shared TM gets the generic text, with no path or reason.
      return FormatString(IDS_ERROR_ADDING_ENTRY, {});
    case TmFailure::Cause::kInUse: return FormatString(IDS_TM_BUSY, {});
    case TmFailure::Cause::kTmFull: return FormatString(IDS_TM_FULL, {path});
    case TmFailure::Cause::kCancelled: return FormatString(IDS_SAVE_CANCELLED, {path});
    case TmFailure::Cause::kNone: return FormatString(IDS_SAVE_FAILED, {});
    case TmFailure::Cause::kOpen: return OpenFailureText(failure);
    default: return FormatString(IDS_ERROR_ADDING_ENTRY, {});
  }
}

namespace {

// "line 3", "lines 3, 7 and 12", "lines 3, 7, 12, 20, 41, ..." when there
// are more than those named.
std::string LinesText(const std::vector<int64_t>& lines, int32_t total) {
  // Numbers are separated by ", ", except before the last when every line is named, which gets "
  // and ": {3, 7, 12} with total 3 gives "3, 7 and 12". When total is larger than the count of
  // numbers, every separator stays a comma and ", ..." follows. The singular text is used only
  // when one line is named out of a total of one.
  std::string list;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) list += i + 1 == lines.size() && total == static_cast<int32_t>(lines.size())
                           ? " and "
                           : ", ";
    list += std::to_string(lines[i]);
  }
  if (total > static_cast<int32_t>(lines.size())) list += ", ...";
  return FormatString(lines.size() == 1 && total == 1 ? IDS_AT_LINE : IDS_AT_LINES, {list});
}

// A sentence of a summary with the lines it concerns before its full stop.
std::string WithLines(std::string sentence, const std::vector<int64_t>& lines,
                      int32_t total) {
  // With no line numbers the sentence is returned untouched.
  if (lines.empty()) return sentence;
  const bool stop = !sentence.empty() && sentence.back() == '.';
  if (stop) sentence.pop_back();
  return sentence + " (" + LinesText(lines, total) + ")" + (stop ? "." : "");
}

// An XML document's type, by its root element, as a translator knows it.
std::string DocumentTypeText(const std::string& root) {
  // Only the local name counts: any prefix up to the last colon is dropped, so "x:xliff" and
  // "xliff" both give XLIFF. The comparison is case-sensitive, and any other root is shown in
  // full, prefix included.
  const size_t colon = root.rfind(':');
  const std::string local = colon == std::string::npos ? root : root.substr(colon + 1);
  if (local == "xliff") return FormatString(IDS_DOCUMENT_XLIFF, {});
  if (local == "opentag") return FormatString(IDS_DOCUMENT_OPENTAG, {});
  if (local == "tbx" || local == "martif") return FormatString(IDS_DOCUMENT_TBX, {});
  return FormatString(IDS_DOCUMENT_XML, {Displayable(root)});
}

}  // namespace

// Builds the whole count summary first and lets the result decide afterwards. kDone returns it,
// kReadFailed for a text file and kNotSaved put a failure text after it, and the other results
// replace it with a single failure text.
std::string ImportReportText(const ImportReport& report, const std::string& file,
                             const std::string& encoding) {
  const TmFailure& tm = report.tmFailure;
  const std::string name = Displayable(file);
  const ImportCounts& c = report.counts;
  const std::string summary = FormatString(
      IDS_IMPORT_DONE,
      {name, std::to_string(c.read), std::to_string(c.added),
       std::to_string(c.empty), std::to_string(c.alreadyPresent),
       std::to_string(c.failed)});
  const bool tmx = report.format == ImportReport::Format::kTmx;
  const bool document = report.format == ImportReport::Format::kDocument;
  std::string full = summary;
  if (tmx || document) {
    // The units skipped close the list, which ends with a full stop.
    if (!full.empty() && full.back() == '.') full.pop_back();
    // For TMX the extra line counts skipped units, and for other documents the untranslated ones;
    // both come from c.skipped.
    full += "\n" + FormatString(tmx ? IDS_IMPORT_SKIPPED : IDS_IMPORT_UNTRANSLATED,
                                 {std::to_string(c.skipped)});
  }
  // The line numbers of unrepresentable entries go inside this sentence, before its full stop,
  // through WithLines.
  if (c.unrepresentable > 0) {
    full += "\n" + WithLines(FormatString(IDS_IMPORT_UNREPRESENTABLE,
                                          {std::to_string(c.unrepresentable), encoding}),
                             c.unrepresentableAt, c.unrepresentable);
  }
  if (tmx) {

    // Each pair is a count and the text that reports it. A line is added only for a count above
    // zero, and always in this order.
    const std::pair<int32_t, int> notes[] = {
        {c.severalSegments, IDS_IMPORT_SEVERAL_SEGMENTS},
        {c.severalTargets, IDS_IMPORT_SEVERAL_TARGETS},
        {c.severalSources, IDS_IMPORT_SEVERAL_SOURCES},
    };
    for (const auto& note : notes) {
      if (note.first > 0) {
        full += "\n" + FormatString(note.second, {std::to_string(note.first)});
      }
    }
  }
  if (c.notInFileEncoding > 0) {
    full += "\n" + FormatString(IDS_IMPORT_NOT_IN_FILE_ENCODING,
                                {std::to_string(c.notInFileEncoding),
                                 LinesText(c.notInFileEncodingAt, c.notInFileEncoding),
                                 report.fileEncoding});
  }
  if (c.noWords > 0) {
    full += "\n" + FormatString(IDS_IMPORT_NO_WORDS, {std::to_string(c.noWords),
                                                      LinesText(c.noWordsAt, c.noWords)});
  }
  // The lines with error for other causes (too long, refused by the TM).
  if (c.failed > c.unrepresentable + c.notInFileEncoding && !c.failedAt.empty()) {
    // failed also counts the unrepresentable entries and those not in the file's encoding, which
    // have lines of their own above. So this line appears only when failures beyond those remain:
    // failed 5, unrepresentable 2 and notInFileEncoding 1 leave 2.
    full += "\n" + FormatString(IDS_IMPORT_FAILED_AT, {LinesText(c.failedAt, c.failed)});
  }
  switch (report.result) {
    case ImportResult::kDone: return full;
    case ImportResult::kCannotOpen:
      return FormatString(IDS_CANNOT_READ_FILE, {name, report.status.message()});
    case ImportResult::kReadFailed:
      // A TMX or other document that fails partway gives only the read error, without the counts.
      // A text file keeps its counts and adds how many lines were read.
      if (tmx || document) {
        return FormatString(IDS_IMPORT_TMX_READ_FAILED,
                            {name, report.status.message()});
      }
      return full + "\n\n" +
             FormatString(IDS_IMPORT_READ_FAILED,
                          {name, report.status.message(), std::to_string(c.read)});
    case ImportResult::kNotTmx:
      return FormatString(IDS_IMPORT_NOT_TMX, {name, DocumentTypeText(report.detail)});
    case ImportResult::kMalformed:
      return FormatString(IDS_IMPORT_MALFORMED,
                          {name, report.detail, std::to_string(report.line),
                           std::to_string(report.column)});
    case ImportResult::kTmFailed:
      // The counts are dropped: the text gives how many lines were read before the TM refused,
      // followed by the TM's own reason.
      return FormatString(IDS_IMPORT_STOPPED, {name, std::to_string(c.read)}) +
             "\n\n" + ChangeFailureText(tm);
    case ImportResult::kNotSaved:
      return full + "\n\n" + ChangeFailureText(tm);
    case ImportResult::kCancelled: return FormatString(IDS_IMPORT_CANCELLED, {name});
    case ImportResult::kNoTm:
    // No TM, and an import from the TM's own file, fall through to the generic text, as any
    // unlisted result does.
    case ImportResult::kSameAsTm: break;
  }
  return FormatString(IDS_IMPORT_FAILED, {name});
}

// Results with their own wording return early. kDone, kNoTm, kCannotCreate, kWriteFailed and
// unlisted values share the generic text, which carries the status message.
std::string ExportFailureText(const ExportReport& report,
                              const std::string& file) {
  const std::string name = Displayable(file);
  switch (report.result) {
    case ExportResult::kOverTm: return FormatString(IDS_EXPORT_OVER_TM, {name});
    case ExportResult::kEntryUnreadable:
      return FormatString(IDS_EXPORT_ENTRY_UNREADABLE, {name});
    case ExportResult::kOverAnotherTm:
      return FormatString(IDS_EXPORT_OVER_ANOTHER_TM, {name});
    case ExportResult::kEncodingNotDeclarable:
      return FormatString(IDS_EXPORT_ENCODING_UNDECLARABLE,
                          {name, Displayable(report.encoding)});
    case ExportResult::kCancelled: return FormatString(IDS_EXPORT_CANCELLED, {name});
    case ExportResult::kNoTm:
    case ExportResult::kDone:
    case ExportResult::kCannotCreate:
    case ExportResult::kWriteFailed: break;
  }
  return FormatString(IDS_EXPORT_FAILED, {name, report.status.message()});
}

std::string ExportNoticeText(const ExportReport& report, const std::string& file) {
  // Only a successful export that altered at least one entry has a notice; otherwise the empty
  // string means there is none.
  if (!report.ok() || report.entriesAltered == 0) return std::string();
  return FormatString(IDS_EXPORT_ENTRIES_ALTERED,
                      {Displayable(file), std::to_string(report.entriesAltered)});
}

std::string EmptyEntryText(const std::string& source) {
  std::string text = FormatString(IDS_EMPTY_ENTRY, {});
  // Whether the source is blank is judged by IsBlankText; only a source that is not blank gets the
  // second sentence, about words.
  if (!IsBlankText(source)) text += "\n" + FormatString(IDS_NO_WORDS, {});
  return text;
}

std::string LocaleNotATagText(const std::string& locale) {
  return FormatString(IDS_LOCALE_NOT_A_TAG, {Displayable(locale)});
}

std::string LocalesTooLongText(const std::string& sourceLocale,
                               const std::string& targetLocale,
                               const std::string& encodingName) {
  // The room beside the encoding name, less its mark and two terminators.
  const size_t room = kEncodingFieldSize - encodingName.size() - 1 - 3 - 2;
  return FormatString(IDS_LOCALES_TOO_LONG, {Displayable(sourceLocale),
                                             Displayable(targetLocale),
                                             std::to_string(room)});
}

// The characters are placed as given, without Displayable, unlike paths.
std::string XmlCannotCarryText(const std::string& characters) {
  return FormatString(IDS_XML_CANNOT_CARRY, {characters});
}

std::string UnrepresentableText(const std::string& encodingName,
                                const std::string& characters) {
  // Both arguments are placed as given, the encoding name first.
  return FormatString(IDS_UNREPRESENTABLE, {encodingName, characters});
}
