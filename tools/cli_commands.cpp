#include "tools/cli_commands.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/env.h"
#include "engine/tm_format.h"
#include "engine/tm_store.h"
#include "interchange/escape_xml.h"
#include "interchange/export_opentag.h"
#include "interchange/export_tmx.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tmx.h"
#include "interchange/language_tag.h"
#include "interchange/same_file.h"
#include "interchange/tm_text_encoding.h"
#include "interchange/windows1252.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"
#include "tools/batch_query.h"
#include "tools/cli_texts.h"
#include "tools/tsv_field.h"

namespace {

constexpr char kToolName[] = "Tarvenna";
constexpr char kToolVersion[] = "1.00";
constexpr char kEncoding[] = "windows-1252";
constexpr int kMinPosition = -999;
constexpr int kMaxPosition = 9999;

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kExitFailed;
}

void PrintRangeError(int min, int max) {
  std::fprintf(stderr, "%s\n",
               cli_text::WithArguments(IDP_PARSE_INT_RANGE,
                                       {std::to_string(min), std::to_string(max)})
                   .c_str());
}

// A damaged journal that the TM did not need was kept aside as it opened:
// said, so that the user knows the file is there.
void NoteSetAsideJournal(const TmStore& store) {
  const std::string notice = SetAsideJournalText(store.SetAsideJournal());
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
}

// Opens an existing TM. Open would create a missing file when writing, and
// a command that names a TM expects it to be there: a missing TM is looked
// for read-only, which reports it missing.
bool OpenExisting(TmStore& store, const std::string& path, bool readOnly) {
  const bool missing = !FileExists(store.env(), path);
  if (store.Open(path.c_str(), readOnly || missing, nullptr, nullptr, nullptr) !=
      OpenResult::kOpened) {
    return false;
  }
  NoteSetAsideJournal(store);
  return true;
}

int FailToOpen(const TmStore& store) {
  return Fail(OpenFailureText(store.LastFailure()));
}

// Parses an integer from `min` to `max`, all of `text` and nothing else.
bool ParseInteger(const std::string& text, int min, int max, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || parsed < min || parsed > max) return false;
  value = static_cast<int>(parsed);
  return true;
}

// Upper case as a locale field shows it: ASCII and the windows-1252 letters.
std::string UpperCase(std::string bytes) {
  for (char& c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
      c = static_cast<char>(b - 0x20);
    } else if (b == 0x9A || b == 0x9C || b == 0x9E) {
      c = static_cast<char>(b - 0x10);
    } else if (b == 0xFF) {
      c = static_cast<char>(0x9F);
    }
  }
  return bytes;
}

// A locale is a language tag (BCP 47), kept in upper case as the program's
// New dialog shows it.
bool ParseLocale(const std::string& utf8, std::string& locale) {
  locale = UpperCase(Utf8ToWindows1252(utf8));
  if (IsWellFormedLanguageTag(locale)) return true;
  std::fprintf(stderr, "%s\n", LocaleNotATagText(utf8).c_str());
  return false;
}

bool ParsePosition(const std::string& text, int32_t position[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = text.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    if (comma == std::string::npos) comma = text.size();
    int value;
    if (!ParseInteger(text.substr(start, comma - start), kMinPosition,
                      kMaxPosition, value)) {
      return false;
    }
    position[i] = value;
    start = comma + 1;
  }
  return true;
}

// The texts of the command line in the TM's encoding: never altered, so a
// character the TM cannot hold is refused with a message naming it.
class TmTexts {
 public:
  explicit TmTexts(const TmStore& store) : encoding_(store.EncodingName()) {}

  bool Convert(const std::string& utf8, std::string* bytes) const {
    std::string lacking;
    if (encoding_.FromUtf8(utf8, bytes, &lacking)) return true;
    Fail(UnrepresentableText(encoding_.name(), lacking));
    return false;
  }

  // As Convert, for a text to store: one that no export could write back
  // is refused too.
  bool ConvertToStore(const std::string& utf8, std::string* bytes) const {
    const std::string forbidden = CharactersXmlCannotCarry(utf8);
    if (forbidden.empty()) return Convert(utf8, bytes);
    Fail(XmlCannotCarryText(forbidden));
    return false;
  }

  std::string Utf8(const std::string& bytes) const { return encoding_.ToUtf8(bytes); }

 private:
  TmTextEncoding encoding_;
};

// --threshold N, 1 to 100, 75 when not given.
bool ParseThreshold(const CliArguments& arguments, int* threshold) {
  *threshold = 75;
  const std::string* text = arguments.Option("--threshold");
  if (!text || ParseInteger(*text, 1, 100, *threshold)) return true;
  PrintRangeError(1, 100);
  return false;
}

int RunExport(const CliArguments& arguments,
              ExportReport (*exporter)(TmStore&, const std::string&)) {
  const std::string& tm = arguments.positional[0];
  const std::string& out = arguments.positional[1];
  TmStore store;
  if (!OpenExisting(store, tm, true)) return FailToOpen(store);
  ExportReport report;
  if (IsSameFile(tm, out)) {
    report.result = ExportResult::kOverTm;
  } else {
    report = exporter(store, out);
  }
  if (!report.ok()) return Fail(ExportFailureText(report, out));
  const std::string notice = ExportNoticeText(report, out);
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  return kExitOk;
}

}  // namespace

int RunNew(const CliArguments& arguments) {
  const std::string& path = arguments.positional[0];
  std::string source, target;
  if (!ParseLocale(arguments.positional[1], source) ||
      !ParseLocale(arguments.positional[2], target)) {
    return kExitUsage;
  }
  // The two encodings a TM is made in, by their canonical names.
  std::string encoding = kEncoding;
  if (const std::string* named = arguments.Option("--encoding")) {
    if (IsUtf8EncodingName(*named)) {
      encoding = kUtf8EncodingName;
    } else if (!IsWindows1252Name(*named)) {
      std::fprintf(stderr, "tarvenna-tm: --encoding takes windows-1252 or UTF-8\n");
      return kExitUsage;
    }
  }
  if (!HeaderHoldsWhole(source, target, encoding)) {
    std::fprintf(stderr, "%s\n", LocalesTooLongText(source, target, encoding).c_str());
    return kExitUsage;
  }
  TmStore store;
  const bool force = arguments.Has("--force");
  if (!force && FileExists(store.env(), path)) {
    std::string message = cli_text::kFileExists;
    return Fail(message.replace(message.find("%s"), 2, path));
  }
  // Everything is checked before the file is replaced, and it is replaced
  // in one step once the new TM is whole.
  if (store.Create(path.c_str(), source.c_str(), target.c_str(), encoding.c_str(),
                   force) != OpenResult::kOpened) {
    if (!force && store.LastFailure().openResult == OpenResult::kExists) {
      std::string message = cli_text::kFileExists;
      return Fail(message.replace(message.find("%s"), 2, path));
    }
    return FailToOpen(store);
  }
  NoteSetAsideJournal(store);
  return kExitOk;
}

int RunInfo(const CliArguments& arguments) {
  TmStore store;
  if (!OpenExisting(store, arguments.positional[0], true)) return FailToOpen(store);
  std::printf("Source locale: %s\nTarget locale: %s\nEncoding: %s\nEntries: %d\n",
              Windows1252ToUtf8(store.SourceLocale()).c_str(),
              Windows1252ToUtf8(store.TargetLocale()).c_str(),
              Windows1252ToUtf8(store.EncodingName()).c_str(), store.EntryCount());
  return kExitOk;
}

int RunAdd(const CliArguments& arguments) {
  int32_t position[4] = {-1, -1, -1, -1};
  if (const std::string* pos = arguments.Option("--pos")) {
    if (!ParsePosition(*pos, position)) {
      PrintRangeError(kMinPosition, kMaxPosition);
      return kExitUsage;
    }
  }
  TmStore store;
  if (!OpenExisting(store, arguments.positional[0], false)) return FailToOpen(store);
  const std::string* id = arguments.Option("--id");
  const std::string* type = arguments.Option("--type");
  TmTexts texts(store);
  std::string source, target, idBytes, typeBytes;
  if (!texts.ConvertToStore(arguments.positional[1], &source) ||
      !texts.ConvertToStore(arguments.positional[2], &target) ||
      !texts.ConvertToStore(id ? *id : "", &idBytes) ||
      !texts.ConvertToStore(type ? *type : "", &typeBytes)) {
    return kExitFailed;
  }
  const AddOutcome outcome =
      store.AddEntry(source.c_str(), target.c_str(), typeBytes.c_str(),
                     idBytes.c_str(), position[0], position[1], position[2],
                     position[3]);
  switch (outcome) {
    case AddOutcome::kError: return Fail(ChangeFailureText(store.LastFailure()));
    case AddOutcome::kEmpty: return Fail(EmptyEntryText(source));
    case AddOutcome::kAlreadyPresent: return Fail(cli_text::Shared(IDS_ENTRY_EXISTS));
    case AddOutcome::kAdded: break;
  }
  return store.SaveIndex() ? kExitOk : Fail(ChangeFailureText(store.LastFailure()));
}

int RunImport(const CliArguments& arguments) {
  const std::string& file = arguments.positional[1];
  TextFileEncoding fileEncoding = TextFileEncoding::kDetect;
  const std::string* named = arguments.Option("--encoding");
  if (named && !ParseTextFileEncoding(*named, &fileEncoding)) {
    std::fprintf(stderr,
                 "tarvenna-tm: --encoding takes auto, windows-1252, UTF-8, UTF-16LE or "
                 "UTF-16BE\n");
    return kExitUsage;
  }
  TmStore store;
  if (!OpenExisting(store, arguments.positional[0], false)) return FailToOpen(store);
  const ImportReport report = ImportEntries(store, file, {}, fileEncoding);
  const std::string text =
      ImportReportText(report, file, store.EncodingName());
  if (!report.ok()) return Fail(text);
  std::printf("%s\n", text.c_str());
  return kExitOk;
}

int RunQuery(const CliArguments& arguments) {
  int threshold;
  if (!ParseThreshold(arguments, &threshold)) return kExitUsage;
  TmStore store;
  if (!OpenExisting(store, arguments.positional[0], true)) return FailToOpen(store);
  const TmTexts texts(store);
  std::string text;
  if (!texts.Convert(arguments.positional[1], &text)) return kExitFailed;
  store.SetThreshold(threshold);
  store.SetConcordance(arguments.Has("--concordance"));
  const int32_t hits = store.Query(text.c_str());

  // Walk by the number of hits rather than up to the first 0: a hit whose
  // score truncates to 0 % is still a hit, and an unreadable one is skipped.
  TmEntry entry;
  int32_t offset = -1;
  for (int32_t i = 0; i < hits; ++i) {
    const int32_t percent =
        i == 0 ? store.FirstResult(entry, &offset) : store.NextResult(entry, &offset);
    if (percent == 0 && !store.ReadEntry(entry, offset)) continue;
    std::printf("%d\t%s\t%s\n", percent, TsvField(texts.Utf8(entry.source)).c_str(),
                TsvField(texts.Utf8(entry.target)).c_str());
  }
  return kExitOk;
}

int RunBatchQuery(const CliArguments& arguments) {
  BatchQueryOptions options;
  if (!ParseThreshold(arguments, &options.threshold)) return kExitUsage;
  options.concordance = arguments.Has("--concordance");
  options.bestOnly = arguments.Has("--best");
  TmStore store;
  if (!OpenExisting(store, arguments.positional[0], true)) return FailToOpen(store);
  const std::string& name = arguments.positional[1];
  std::unique_ptr<SequentialFile> file;
  StandardInput standardInput;
  SequentialFile* input = &standardInput;
  if (name != "-") {
    // Queries may come from anywhere a program reads its input: a file, a
    // FIFO, "<(command)".
    const Status status = store.env()->OpenInputStream(name, &file);
    if (!status.ok()) {
      return Fail(FormatString(IDS_CANNOT_READ_FILE, {name, status.message()}));
    }
    input = file.get();
  }
  const BatchQueryResult result =
      ::RunBatchQuery(store, *input, stdout, stderr, options);
  if (!result.output.ok()) {
    return Fail(cli_text::Formatted(cli_text::kOutputFailed, {result.output.message()}));
  }
  if (!result.status.ok()) {
    return Fail(FormatString(IDS_CANNOT_READ_FILE, {name, result.status.message()}));
  }
  return result.refused == 0 ? kExitOk : kExitFailed;
}

int RunRecover(const CliArguments& arguments) {
  const std::string& tm = arguments.positional[0];
  const std::string& journal = arguments.positional[1];
  TmStore store;
  if (store.RollBackWithJournal(tm.c_str(), journal.c_str()) != OpenResult::kOpened) {
    return FailToOpen(store);
  }
  std::printf("%s\n", cli_text::Formatted(cli_text::kRecovered,
                                          {tm, journal, std::to_string(store.EntryCount())})
                          .c_str());
  return kExitOk;
}

int RunExportOpenTag(const CliArguments& arguments) {
  return RunExport(arguments, [](TmStore& store, const std::string& out) {
    return ExportOpenTag(store, out, kToolName, true);
  });
}

int RunExportTmx(const CliArguments& arguments) {
  const std::string* version = arguments.Option("--tmx-version");
  if (version && *version != "1.1" && *version != "1.4b") {
    std::fprintf(stderr, "tarvenna-tm: --tmx-version takes 1.1 or 1.4b\n");
    return kExitUsage;
  }
  if (version && *version == "1.4b") {
    return RunExport(arguments, [](TmStore& store, const std::string& out) {
      return ExportTmx14(store, out, kToolName, kToolVersion, true);
    });
  }
  return RunExport(arguments, [](TmStore& store, const std::string& out) {
    return ExportTmx(store, out, kToolName, kToolVersion, true);
  });
}
