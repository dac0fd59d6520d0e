/*
 * Implements the tarvenna-tm subcommands: creating a TM, showing its header, adding one entry,
 * importing a file, single and batch queries, recovering from a journal, and exporting to OpenTag
 * or TMX. A TM name may be a file path or a shared TM address, and recovery refuses shared TMs.
 * Commands that take options check them and return kExitUsage before any TM is opened. Each then
 * opens the TM with only the use it needs and reports failures through Fail or on stderr,
 * returning an exit code.
 */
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
#include "engine/tm_text_encoding.h"
#include "engine/windows1252.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"
#include "documents/document_import.h"
#include "shared_tm/open_any_tm.h"
#include "shared_tm/shared_tm_address.h"
#include "tools/batch_query.h"
#include "tools/hit_columns.h"
#include "tools/cli_support.h"
#include "tools/cli_texts.h"
#include "tools/tsv_field.h"

namespace {

// Whether a TM is where `name` says: a file, or a shared TM that opens.
bool TmExists(const std::string& name) {
  // A shared TM counts as present only if it actually opens; any other open result, a failure
  // included, counts as absent.
  if (!IsSharedTmAddress(name)) return FileExists(Env::Default(), name);
  std::unique_ptr<TranslationMemory> tm;
  return OpenAnyTm(name, TmOpenOptions(), &tm) == OpenResult::kOpened;
}

// Compacting and recovering with a journal concern TM files only: a
// shared TM's database keeps its own room and its own log.
int RefuseSharedTm(const std::string& name, const char* command) {
  // Returns kExitOk for a file so the caller goes on. For a shared TM it prints the refusal
  // through Fail and returns that exit code.
  if (!IsSharedTmAddress(name)) return kExitOk;
  return Fail(std::string("tarvenna-tm: ") + command + " is for TM files; " +
              DisplayAddress(name) + " is a shared TM, whose database does this itself");
}

constexpr char kToolName[] = "Tarvenna";
constexpr char kToolVersion[] = "1.00";
constexpr char kEncoding[] = "windows-1252";

// Upper case as a locale field shows it: ASCII and the windows-1252 letters.
std::string UpperCase(std::string bytes) {
  for (char& c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    // 'a' to 'z', and bytes 0xE0 to 0xFE except 0xF7, move down 0x20, so 'q' (0x71) becomes 'Q'
    // (0x51). Three bytes move down 0x10, 0xFF becomes 0x9F, and every other byte is kept.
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
  // The tag is converted to windows-1252 and upper-cased before it is checked, so "en-us" is
  // checked and stored as "EN-US". The error message quotes the UTF-8 the user typed.
  locale = UpperCase(Utf8ToWindows1252(utf8));
  if (IsWellFormedLanguageTag(locale)) return true;
  std::fprintf(stderr, "%s\n", LocaleNotATagText(utf8).c_str());
  return false;
}

int RunExport(const CliArguments& arguments,
              ExportReport (*exporter)(TranslationMemory&, const std::string&)) {
  const std::string& name = arguments.positional[0];
  const std::string& out = arguments.positional[1];
  const std::unique_ptr<TranslationMemory> tm = OpenTm(name, false, TmUse::kOneWalk);
  if (!tm) return kExitFailed;
  ExportReport report;
  // Exporting onto the TM's own file is refused before the exporter runs, because the exporter
  // would write the file it is reading.
  if (IsSameFile(name, out)) {
    report.result = ExportResult::kOverTm;
  } else {
    report = exporter(*tm, out);
  }
  if (!report.ok()) return Fail(ExportFailureText(report, out));
  const std::string notice = ExportNoticeText(report, out);
  // A successful export may still carry a notice; it goes to stderr, keeping stdout free of it.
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
  // Any spelling that IsUtf8EncodingName accepts is stored as kUtf8EncodingName. A windows-1252
  // spelling keeps the default name, and anything else is a usage error.
  if (const std::string* named = arguments.Option("--encoding")) {
    if (IsUtf8EncodingName(*named)) {
      encoding = kUtf8EncodingName;
    } else if (!IsWindows1252Name(*named)) {
      std::fprintf(stderr, "tarvenna-tm: --encoding takes windows-1252 or UTF-8\n");
      return kExitUsage;
    }
  }
  // The locales and the encoding name must fit in the header together; this is checked before the
  // file is touched.
  if (!HeaderHoldsWhole(source, target, encoding)) {
    std::fprintf(stderr, "%s\n", LocalesTooLongText(source, target, encoding).c_str());
    return kExitUsage;
  }
  const bool force = arguments.Has("--force");
  // Without --force, an existing TM is refused here. With --force, the open below replaces it.
  if (!force && TmExists(path)) {
    std::string message = cli_text::kFileExists;
    // kFileExists must hold a "%s", which is replaced by the path.
    return Fail(message.replace(message.find("%s"), 2, path));
  }
  // Everything is checked before the file is replaced, and it is replaced
  // in one step once the new TM is whole.
  TmOpenOptions options;
  options.writable = options.createIfMissing = true;
  options.replaceExisting = force;
  options.forNew = TmInfo{source, target, encoding};
  std::unique_ptr<TranslationMemory> tm;
  TmFailure failure;
  if (OpenAnyTm(path, options, &tm, &failure) != OpenResult::kOpened) {
    // If the open itself reports kExists, the message is the same as for the earlier check.
    if (failure.openResult == OpenResult::kExists) {
      std::string message = cli_text::kFileExists;
      return Fail(message.replace(message.find("%s"), 2, path));
    }
    return Fail(OpenFailureText(failure));
  }
  const std::string notice = SetAsideJournalText(tm->SetAsideJournal());
  // An empty notice means there was nothing to report about the journal.
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  return kExitOk;
}

int RunInfo(const CliArguments& arguments) {
  // A TM's header tells all this: its index, the bulk of a large TM, is
  // not read.
  const std::unique_ptr<TranslationMemory> tm =
      OpenTm(arguments.positional[0], false, TmUse::kHeader);
  if (!tm) return kExitFailed;
  const TmInfo& info = tm->Info();
  // The header fields are converted from windows-1252 to UTF-8 for printing.
  std::printf("Source locale: %s\nTarget locale: %s\nEncoding: %s\nEntries: %d\n",
              Windows1252ToUtf8(info.sourceLocale).c_str(),
              Windows1252ToUtf8(info.targetLocale).c_str(),
              Windows1252ToUtf8(info.encoding).c_str(), tm->EntryCount());
  return kExitOk;
}

int RunAdd(const CliArguments& arguments) {
  int32_t position[4] = {-1, -1, -1, -1};
  if (const std::string* pos = arguments.Option("--pos")) {
    // A bad --pos is reported with the allowed range before the TM is opened. Without --pos, all
    // four fields stay -1.
    if (!ParsePosition(*pos, kMinPosition, kMaxPosition, position)) {
      PrintRangeError(kMinPosition, kMaxPosition);
      return kExitUsage;
    }
  }
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], true);
  if (!tm) return kExitFailed;
  const std::string* id = arguments.Option("--id");
  const std::string* type = arguments.Option("--type");
  const TmTexts texts(*tm);
  TmEntry entry;
  // Each text is converted to the TM's stored form, and a missing --id or --type is stored as an
  // empty text. The first conversion that fails ends the command with kExitFailed.
  if (!texts.ConvertToStore(arguments.positional[1], &entry.source) ||
      !texts.ConvertToStore(arguments.positional[2], &entry.target) ||
      !texts.ConvertToStore(id ? *id : "", &entry.id) ||
      !texts.ConvertToStore(type ? *type : "", &entry.type)) {
    return kExitFailed;
  }
  entry.x = position[0];
  entry.y = position[1];
  entry.cx = position[2];
  entry.cy = position[3];
  // Every AddOutcome has a case. Only kAdded reaches Commit, so a refused entry is never
  // committed.
  switch (tm->Add(entry)) {
    case AddOutcome::kError: return Fail(ChangeFailureText(tm->LastFailure()));
    case AddOutcome::kEmpty: return Fail(EmptyEntryText(entry.source));
    case AddOutcome::kAlreadyPresent: return Fail(cli_text::Shared(IDS_ENTRY_EXISTS));
    case AddOutcome::kAdded: break;
  }
  // A failed Commit is reported in the same way as a failed Add.
  return tm->Commit() ? kExitOk : Fail(ChangeFailureText(tm->LastFailure()));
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
  // Translated segments are the default. "final" and "all" choose the other ImportedTranslations
  // values, and any other word is a usage error.
  ImportedTranslations taken = ImportedTranslations::kTranslated;
  if (const std::string* which = arguments.Option("--translations")) {
    if (*which == "final") {
      taken = ImportedTranslations::kFinal;
    } else if (*which == "all") {
      taken = ImportedTranslations::kAll;
    } else if (*which != "translated") {
      std::fprintf(stderr, "tarvenna-tm: --translations takes translated, final or all\n");
      return kExitUsage;
    }
  }
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], true);
  if (!tm) return kExitFailed;
  const ImportReport report = ImportFile(*tm, file, {}, fileEncoding, taken);
  // The report text is built either way: on failure it goes through Fail, on success to stdout.
  const std::string text = ImportReportText(report, file, tm->Info().encoding);
  if (!report.ok()) return Fail(text);
  std::printf("%s\n", text.c_str());
  return kExitOk;
}

int RunQuery(const CliArguments& arguments) {
  QueryOptions options;
  if (!ParseThreshold(arguments, &options.threshold)) return kExitUsage;
  options.concordance = arguments.Has("--concordance");
  HitColumnOptions columns;
  columns.concordance = options.concordance;
  columns.diff = arguments.Has("--diff");
  columns.adapt = arguments.Has("--adapt");
  const std::unique_ptr<TranslationMemory> tm =
      OpenTm(arguments.positional[0], false, TmUse::kOneQuery);
  if (!tm) return kExitFailed;
  const TmTexts texts(*tm);
  std::string text;
  // The query text is converted to the TM's encoding. Each hit then prints as PERCENT<TAB>columns,
  // without a line number, since there is only one query.
  if (!texts.Convert(arguments.positional[1], &text)) return kExitFailed;
  const TmTextEncoding encoding(tm->Info().encoding);
  // Every hit, a hit of 0 % too; one whose entry cannot be read is skipped.
  TmEntry entry;
  for (const TmHit& hit : tm->Query(text, options)) {
    if (!tm->Get(hit.id, &entry)) continue;
    std::printf("%d\t%s\n", hit.percent, HitColumns(encoding, text, entry, columns).c_str());
  }
  return kExitOk;
}

int RunBatchQuery(const CliArguments& arguments) {
  BatchQueryOptions options;
  if (!ParseThreshold(arguments, &options.threshold)) return kExitUsage;
  options.concordance = arguments.Has("--concordance");
  options.bestOnly = arguments.Has("--best");
  options.diff = arguments.Has("--diff");
  options.adapt = arguments.Has("--adapt");
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], false);
  if (!tm) return kExitFailed;
  const std::string& name = arguments.positional[1];
  std::unique_ptr<SequentialFile> file;
  StandardInput standardInput;
  SequentialFile* input = &standardInput;
  // "-" means standard input. Any other name is opened as a stream through the TM's env, so a FIFO
  // works as well as a file.
  if (name != "-") {
    // Queries may come from anywhere a program reads its input: a file, a
    // FIFO, "<(command)".
    const Status status = tm->env()->OpenInputStream(name, &file);
    if (!status.ok()) {
      return Fail(FormatString(IDS_CANNOT_READ_FILE, {name, status.message()}));
    }
    input = file.get();
  }
  // The leading :: selects the global RunBatchQuery from tools/batch_query.h over this overload of
  // the same name.
  const BatchQueryResult result =
      ::RunBatchQuery(*tm, *input, stdout, stderr, options);
  // A write failure is reported first, because it ended the run before the input was read through.
  if (!result.output.ok()) {
    return Fail(cli_text::Formatted(cli_text::kOutputFailed, {result.output.message()}));
  }
  if (!result.status.ok()) {
    return Fail(FormatString(IDS_CANNOT_READ_FILE, {name, result.status.message()}));
  }
  // Refused lines make the whole run fail, even though the hits of the other lines were printed.
  return result.refused == 0 ? kExitOk : kExitFailed;
}

int RunRecover(const CliArguments& arguments) {
  const std::string& name = arguments.positional[0];
  const std::string& journal = arguments.positional[1];
  // RefuseSharedTm has already printed the reason, so only the exit code is decided here.
  if (RefuseSharedTm(name, "recover") != kExitOk) return kExitFailed;
  TmStore store;
  // The TM file is rolled back with the journal. The entry count after the rollback goes into the
  // success text.
  if (store.RollBackWithJournal(name.c_str(), journal.c_str()) != OpenResult::kOpened) {
    return Fail(OpenFailureText(store.LastFailure()));
  }
  std::printf("%s\n", cli_text::Formatted(cli_text::kRecovered,
                                          {name, journal, std::to_string(store.EntryCount())})
                          .c_str());
  return kExitOk;
}

int RunExportOpenTag(const CliArguments& arguments) {
  return RunExport(arguments, [](TranslationMemory& tm, const std::string& out) {
    return ExportOpenTag(tm, out, kToolName, true);
  });
}

int RunExportTmx(const CliArguments& arguments) {
  const std::string* version = arguments.Option("--tmx-version");
  // Only "1.1" and "1.4b" are accepted. Without --tmx-version, ExportTmx is used, as it is for
  // "1.1".
  if (version && *version != "1.1" && *version != "1.4b") {
    std::fprintf(stderr, "tarvenna-tm: --tmx-version takes 1.1 or 1.4b\n");
    return kExitUsage;
  }
  if (version && *version == "1.4b") {
    return RunExport(arguments, [](TranslationMemory& tm, const std::string& out) {
      return ExportTmx14(tm, out, kToolName, kToolVersion, true);
    });
  }
  return RunExport(arguments, [](TranslationMemory& tm, const std::string& out) {
    return ExportTmx(tm, out, kToolName, kToolVersion, true);
  });
}
