#include "res/failure_texts.h"

#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

// Paths are shown as UTF-8; a name in some 8-bit encoding is shown byte for
// byte as Latin-1 rather than dropped.
std::string Displayable(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF             ? 3
                    : lead >= 0xF0 && lead <= 0xF4             ? 4
                                                               : 0;
    bool valid = length > 0 && i + length <= bytes.size();
    for (size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    }
    if (valid) {
      out.append(bytes, i, length);
      i += length;
    } else {
      out += static_cast<char>(0xC0 | (lead >> 6));
      out += static_cast<char>(0x80 | (lead & 0x3F));
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string FormatString(int id, std::initializer_list<std::string> arguments) {
  const char* format = FindStringResource(id);
  std::string text;
  auto next = arguments.begin();
  for (const char* p = format ? format : ""; *p; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd') && next != arguments.end()) {
      text += *next++;
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

std::string OpenFailureText(const TmFailure& failure) {
  const std::string path = Displayable(failure.path);
  const std::string& why = failure.status.message();
  if (failure.cause == TmFailure::Cause::kDelete) {
    return FormatString(IDS_DELETE_FAILED, {path, why});
  }
  switch (failure.openResult) {
    case OpenResult::kOpened: break;
    case OpenResult::kNotFound: return FormatString(IDS_OPEN_NOT_FOUND, {path});
    case OpenResult::kNoPermission:
      return FormatString(IDS_OPEN_OR_CREATE_FAILED, {});
    case OpenResult::kNotAFile:
      return FormatString(IDS_OPEN_NOT_A_FILE, {path, why});
    case OpenResult::kNotATm: return FormatString(IDS_OPEN_NOT_A_TM, {path});
    case OpenResult::kOtherLocales:
      return FormatString(IDS_OPEN_OTHER_LOCALES, {path});
    case OpenResult::kDamaged: return FormatString(IDS_OPEN_DAMAGED, {path});
    case OpenResult::kInUse: return FormatString(IDS_TM_IN_USE, {});
    case OpenResult::kCannotLock:
      return FormatString(IDS_OPEN_CANNOT_LOCK, {path, why});
    case OpenResult::kHardLinked:
      return FormatString(IDS_OPEN_HARD_LINKED, {path});
    case OpenResult::kJournalUnreadable:
      return FormatString(IDS_JOURNAL_UNREADABLE, {path, why});
    case OpenResult::kJournalNotOurs:
      return FormatString(IDS_JOURNAL_NOT_OURS, {path});
    case OpenResult::kJournalFailed:
      return FormatString(IDS_JOURNAL_FAILED, {path, why});
    case OpenResult::kRecoveryFailed:
      return FormatString(IDS_RECOVERY_FAILED, {path, why});
    case OpenResult::kIoError:
      return FormatString(IDS_OPEN_IO_ERROR, {path, why});
  }
  return FormatString(IDS_OPEN_OR_CREATE_FAILED, {});
}

std::string ChangeFailureText(const TmFailure& failure) {
  const std::string path = Displayable(failure.path);
  const std::string& why = failure.status.message();
  switch (failure.cause) {
    case TmFailure::Cause::kJournal:
      return FormatString(IDS_JOURNAL_FAILED, {path, why});
    case TmFailure::Cause::kWrite:
      return FormatString(IDS_WRITE_FAILED, {path, why});
    case TmFailure::Cause::kInUse: return FormatString(IDS_TM_BUSY, {});
    case TmFailure::Cause::kNone: return FormatString(IDS_SAVE_FAILED, {});
    case TmFailure::Cause::kOpen:
    case TmFailure::Cause::kDelete: return OpenFailureText(failure);
    default: return FormatString(IDS_ERROR_ADDING_ENTRY, {});
  }
}

std::string ImportReportText(const ImportReport& report, const TmFailure& tm,
                             const std::string& file, const std::string& encoding) {
  const std::string name = Displayable(file);
  const ImportCounts& c = report.counts;
  const std::string summary = FormatString(
      IDS_IMPORT_DONE,
      {name, std::to_string(c.read), std::to_string(c.added),
       std::to_string(c.empty), std::to_string(c.alreadyPresent),
       std::to_string(c.failed)});
  const bool tmx = report.format == ImportReport::Format::kTmx;
  std::string full = summary;
  if (tmx) {
    // The units skipped close the list, which ends with a full stop.
    if (!full.empty() && full.back() == '.') full.pop_back();
    full += "\n" + FormatString(IDS_IMPORT_SKIPPED, {std::to_string(c.skipped)});
    if (c.unrepresentable > 0) {
      full += "\n" + FormatString(IDS_IMPORT_UNREPRESENTABLE,
                                  {std::to_string(c.unrepresentable), encoding});
    }
  }
  if (c.notUtf8 > 0) {
    full += "\n" + FormatString(IDS_IMPORT_NOT_UTF8, {std::to_string(c.notUtf8)});
  }
  switch (report.result) {
    case ImportResult::kDone: return full;
    case ImportResult::kCannotOpen:
      return FormatString(IDS_CANNOT_READ_FILE, {name, report.status.message()});
    case ImportResult::kReadFailed:
      if (tmx) {
        return FormatString(IDS_IMPORT_TMX_READ_FAILED,
                            {name, report.status.message()});
      }
      return full + "\n\n" +
             FormatString(IDS_IMPORT_READ_FAILED,
                          {name, report.status.message(), std::to_string(c.read)});
    case ImportResult::kMalformed:
      return FormatString(IDS_IMPORT_MALFORMED,
                          {name, report.detail, std::to_string(report.line),
                           std::to_string(report.column)});
    case ImportResult::kTmFailed:
      return FormatString(IDS_IMPORT_STOPPED, {name, std::to_string(c.read)}) +
             "\n\n" + ChangeFailureText(tm);
    case ImportResult::kNotSaved:
      return full + "\n\n" + ChangeFailureText(tm);
    case ImportResult::kNoTm:
    case ImportResult::kSameAsTm: break;
  }
  return FormatString(IDS_IMPORT_FAILED, {name});
}

std::string ExportFailureText(const ExportReport& report,
                              const std::string& file) {
  const std::string name = Displayable(file);
  switch (report.result) {
    case ExportResult::kOverTm: return FormatString(IDS_EXPORT_OVER_TM, {name});
    case ExportResult::kEntryUnreadable:
      return FormatString(IDS_EXPORT_ENTRY_UNREADABLE, {name});
    case ExportResult::kNoTm:
    case ExportResult::kDone:
    case ExportResult::kCannotCreate:
    case ExportResult::kWriteFailed: break;
  }
  return FormatString(IDS_EXPORT_FAILED, {name, report.status.message()});
}

std::string UnrepresentableText(const std::string& encodingName,
                                const std::string& characters) {
  return FormatString(IDS_UNREPRESENTABLE, {encodingName, characters});
}
