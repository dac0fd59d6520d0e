// The commands that correct a TM: find lists entries with the numbers that
// edit and delete take; the clean-ups change many entries in one go, or
// with --dry-run list what they would change; compact rewrites the file
// without the room that deleted and edited entries left.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/file_tm.h"
#include "maintenance/delete_found.h"
#include "maintenance/duplicates.h"
#include "maintenance/inconsistent_translations.h"
#include "maintenance/replace_text.h"
#include "maintenance/untranslated.h"
#include "res/cleanup_texts.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"
#include "shared_tm/shared_tm_address.h"
#include "tools/cli_commands.h"
#include "tools/cli_support.h"
#include "tools/cli_texts.h"
#include "tools/tsv_field.h"

namespace {

// Every usage error goes through here, so its message carries the program's name. Callers that
// only want the message drop the kExitUsage it returns.
int Usage(const std::string& message) {
  std::fprintf(stderr, "tarvenna-tm: %s\n", message.c_str());
  return kExitUsage;
}

// The conditions of --source, --target, --type and --id, with --phrase,
// --regex and --match-case; false (said) when they do not go together or
// the TM cannot hold their texts.
bool ParseSearch(const CliArguments& arguments, const TmTexts& texts, SearchFilter* filter,
                 int* exit) {
  const bool phrase = arguments.Has("--phrase");
  const bool regex = arguments.Has("--regex");
  // --phrase and --regex are rival match modes. --match-case is refused without either of them,
  // since word matching never matches case.
  if ((phrase && regex) || (arguments.Has("--match-case") && !phrase && !regex)) {
    *exit = Usage(phrase && regex ? "--phrase and --regex do not go together"
                                  : "--match-case goes with --phrase or --regex; words "
                                    "never match case");
    return false;
  }
  *exit = kExitFailed;
  // One mode serves both --source and --target. With neither --phrase nor --regex, the texts are
  // matched as words.
  const TextMatch match = regex ? TextMatch::kRegex : phrase ? TextMatch::kPhrase : TextMatch::kWords;
  // Each pair holds a pointer into filter, so the copy made by the structured binding still writes
  // to the filter's own conditions.
  for (auto [option, condition] : {std::pair{"--source", &filter->source},
                                   std::pair{"--target", &filter->target}}) {
    const std::string* text = arguments.Option(option);
    if (!text) continue;
    if (!texts.Convert(*text, &condition->text)) return false;
    condition->match = match;
    condition->matchCase = arguments.Has("--match-case");
  }
  // --type and --id are compared as converted bytes, with no match mode or case option. An absent
  // option leaves its field unset, which RunDeleteFound tests.
  for (auto [option, field] : {std::pair{"--type", &filter->type}, std::pair{"--id", &filter->id}}) {
    const std::string* text = arguments.Option(option);
    if (!text) continue;
    std::string bytes;
    if (!texts.Convert(*text, &bytes)) return false;
    *field = bytes;
  }
  return true;
}

// The entry a number names, as find printed it.
bool ParseEntryNumber(const std::string& text, EntryId* id) {
  // On a bad number the message is printed here, and the caller returns kExitUsage itself.
  if (EntryId::Parse(text, id)) return true;
  Usage("'" + text + "' is not an entry number; find lists them");
  return false;
}

// Prints one tab-separated line: number, source, target, type and id. Each text is converted back
// to UTF-8 and passed through TsvField.
void PrintEntry(const TmTexts& texts, EntryId id, const TmEntry& entry) {
  std::printf("%s\t%s\t%s\t%s\t%s\n", id.ToString().c_str(),
              TsvField(texts.Utf8(entry.source)).c_str(),
              TsvField(texts.Utf8(entry.target)).c_str(),
              TsvField(texts.Utf8(entry.type)).c_str(), TsvField(texts.Utf8(entry.id)).c_str());
}

// Gives the first column of a clean-up line. Duplicate and empty outcomes are checked before
// deletes, so a kept entry is labelled kept-… whatever its deletes flag. Otherwise --dry-run
// decides: a deletion under --dry-run reads would-delete.
const char* ActionOf(const CleanupChange& change, bool dryRun) {
  if (change.outcome == ChangeOutcome::kDuplicate) return "kept-duplicate";
  if (change.outcome == ChangeOutcome::kEmpty) return "kept-no-words";
  if (change.deletes) return dryRun ? "would-delete" : "deleted";
  return dryRun ? "would-change" : "changed";
}

// Lists the changes of a clean-up, one a line, then says what it did.
int Report(const TmTexts& texts, const CleanupReport& report, bool dryRun, bool replacing) {
  for (const CleanupChange& change : report.changes) {
    // When the report is not ok, the loop stops before its first line, so a failed clean-up lists
    // nothing and only its failure text goes out.
    if (!report.ok()) break;
    std::printf("%s\t%s\t%s\t%s", ActionOf(change, dryRun), change.id.ToString().c_str(),
                TsvField(texts.Utf8(change.before.source)).c_str(),
                TsvField(texts.Utf8(change.before.target)).c_str());
    // A deleted entry has no after state, so its line has four columns; a changed one has six.
    if (!change.deletes) {
      std::printf("\t%s\t%s", TsvField(texts.Utf8(change.after.source)).c_str(),
                  TsvField(texts.Utf8(change.after.target)).c_str());
    }
    std::printf("\n");
  }
  // The summary goes to standard error on success too, which leaves standard output to the listed
  // lines alone.
  const std::string text = CleanupReportText(report, dryRun, replacing);
  if (!report.ok()) return Fail(text);
  std::fprintf(stderr, "%s\n", text.c_str());
  return kExitOk;
}

CleanupOptions OptionsOf(const CliArguments& arguments) {
  CleanupOptions options;
  options.dryRun = arguments.Has("--dry-run");
  return options;
}

// A whole clean-up command: open, clean, report.
int RunCleanup(const CliArguments& arguments,
               CleanupReport (*cleanup)(TranslationMemory&, const CleanupOptions&)) {
  // The TM is opened writable whatever --dry-run says; the clean-up function gets the options and
  // decides whether to change anything.
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], true);
  if (!tm) return kExitFailed;
  const CleanupOptions options = OptionsOf(arguments);
  // replacing is false here; only RunReplace reports as a replacement.
  return Report(TmTexts(*tm), cleanup(*tm, options), options.dryRun, false);
}

}  // namespace

int RunFind(const CliArguments& arguments) {
  // Opened read-only, since find only lists entries.
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], false);
  if (!tm) return kExitFailed;
  const TmTexts texts(*tm);
  SearchFilter filter;
  int exit = kExitOk;
  if (!ParseSearch(arguments, texts, &filter, &exit)) return exit;
  auto it = tm->Search(filter);
  for (; it->Valid(); it->Next()) PrintEntry(texts, it->id(), it->entry());
  // The iterator's status is read only after the walk ends, so the entries printed before a
  // failure stay on standard output. An invalid-argument status gets the search-invalid text, and
  // any other failure gets the unreadable text.
  if (it->status().code() == Status::Code::kInvalidArgument) {
    return Fail(FormatString(IDS_SEARCH_INVALID, {it->status().message()}));
  }
  if (!it->status().ok()) return Fail(FormatString(IDS_CLEANUP_UNREADABLE, {it->status().message()}));
  return kExitOk;
}

int RunEdit(const CliArguments& arguments) {
  EntryId id;
  // The number is parsed before the TM opens, so a malformed number is a usage error that never
  // touches the file.
  if (!ParseEntryNumber(arguments.positional[1], &id)) return kExitUsage;
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], true);
  if (!tm) return kExitFailed;
  TmEntry entry;
  // This fails for a number that no longer names an entry, for instance one that an earlier edit
  // gave a new number.
  if (!tm->Get(id, &entry)) return Fail(FormatString(IDS_ENTRY_GONE, {}));
  const TmTexts texts(*tm);
  // Only the options given replace fields; the other fields keep their stored values.
  // ConvertToStore reports its own refusal, so the exit is a plain failure.
  for (auto [option, field] : {std::pair{"--source", &entry.source},
                               std::pair{"--target", &entry.target},
                               std::pair{"--type", &entry.type}, std::pair{"--id", &entry.id}}) {
    const std::string* text = arguments.Option(option);
    if (text && !texts.ConvertToStore(*text, field)) return kExitFailed;
  }
  if (const std::string* pos = arguments.Option("--pos")) {
    int32_t position[4];
    // The position must be four comma-separated numbers, each from -999 to 9999. Any other form,
    // such as "1,2,3" or "1,2,3,x", is a usage error shown with the range message.
    if (!ParsePosition(*pos, kMinPosition, kMaxPosition, position)) {
      PrintRangeError(kMinPosition, kMaxPosition);
      return kExitUsage;
    }
    entry.x = position[0];
    entry.y = position[1];
    entry.cx = position[2];
    entry.cy = position[3];
  }
  EntryId updated;
  const ChangeOutcome outcome = tm->Update(id, entry, &updated);
  // An outcome other than kDone is described by ChangeOutcomeText. A failed Commit is described
  // separately by ChangeFailureText.
  if (outcome != ChangeOutcome::kDone) return Fail(ChangeOutcomeText(outcome, tm->LastFailure()));
  if (!tm->Commit()) return Fail(ChangeFailureText(tm->LastFailure()));
  // Written anew, the entry has a new number.
  std::printf("%s\n", updated.ToString().c_str());
  return kExitOk;
}

int RunDelete(const CliArguments& arguments) {
  EntryId id;
  if (!ParseEntryNumber(arguments.positional[1], &id)) return kExitUsage;
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], true);
  if (!tm) return kExitFailed;
  // The outcome of Delete and the Commit are checked in the same two steps as in RunEdit.
  const ChangeOutcome outcome = tm->Delete(id);
  if (outcome != ChangeOutcome::kDone) return Fail(ChangeOutcomeText(outcome, tm->LastFailure()));
  return tm->Commit() ? kExitOk : Fail(ChangeFailureText(tm->LastFailure()));
}

int RunDeleteFound(const CliArguments& arguments) {
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], true);
  if (!tm) return kExitFailed;
  const TmTexts texts(*tm);
  SearchFilter filter;
  int exit = kExitOk;
  if (!ParseSearch(arguments, texts, &filter, &exit)) return exit;
  // A filter without any condition is refused as a usage error before DeleteFound runs.
  if (filter.source.empty() && filter.target.empty() && !filter.type && !filter.id) {
    return Usage("delete-found needs at least one of --source, --target, --type and --id");
  }
  const CleanupOptions options = OptionsOf(arguments);
  return Report(texts, DeleteFound(*tm, filter, options), options.dryRun, false);
}

int RunReplace(const CliArguments& arguments) {
  ReplaceRule rule;
  const std::string* in = arguments.Option("--in");
  if (in && *in != "source" && *in != "target" && *in != "both") {
    return Usage("--in takes source, target or both");
  }
  // Without --in, only targets are searched. With "--in source" inSources is true and inTargets
  // false; with "--in both" both are true.
  rule.inSources = in && *in != "target";
  rule.inTargets = !in || *in != "source";
  rule.regex = arguments.Has("--regex");
  rule.matchCase = arguments.Has("--match-case");
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], true);
  if (!tm) return kExitFailed;
  const TmTexts texts(*tm);
  // The search text is only converted. The replacement goes through ConvertToStore, since only the
  // replacement is written into entries.
  if (!texts.Convert(arguments.positional[1], &rule.find) ||
      !texts.ConvertToStore(arguments.positional[2], &rule.replacement)) {
    return kExitFailed;
  }
  // --type and --id narrow which entries the rule touches. bytes is declared afresh on each pass,
  // so each field gets its own converted text.
  for (auto [option, field] :
       {std::pair{"--type", &rule.scope.type}, std::pair{"--id", &rule.scope.id}}) {
    std::string bytes;
    const std::string* text = arguments.Option(option);
    if (!text) continue;
    if (!texts.Convert(*text, &bytes)) return kExitFailed;
    *field = bytes;
  }
  const CleanupOptions options = OptionsOf(arguments);
  // replacing is true, so the summary speaks of replacements.
  return Report(texts, ReplaceText(*tm, rule, options), options.dryRun, true);
}

// A clean-up without options of its own shares RunCleanup; only the function that does the work
// differs.
int RunDedupe(const CliArguments& arguments) { return RunCleanup(arguments, RemoveDuplicates); }

int RunRemoveUntranslated(const CliArguments& arguments) {
  return RunCleanup(arguments, RemoveUntranslated);
}

int RunInconsistent(const CliArguments& arguments) {
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], false);
  if (!tm) return kExitFailed;
  const TmTexts texts(*tm);
  // The TM is read-only and the options are the defaults, so --dry-run plays no part in this
  // command.
  const InconsistencyReport report = FindInconsistentTranslations(*tm, CleanupOptions());
  if (!report.ok()) return Fail(FormatString(IDS_CLEANUP_UNREADABLE, {report.status.message()}));
  // A group a paragraph: its entries one a line, a blank line after.
  for (const std::vector<HeldEntry>& group : report.groups) {
    for (const HeldEntry& held : group) PrintEntry(texts, held.id, held.entry);
    std::printf("\n");
  }
  // The count of groups goes to standard error, leaving standard output to the groups alone.
  std::fprintf(stderr, "%s\n",
               FormatString(IDS_INCONSISTENT_COUNT, {std::to_string(report.groups.size())})
                   .c_str());
  return kExitOk;
}

int RunCompact(const CliArguments& arguments) {
  const std::string& name = arguments.positional[0];
  // A shared TM address is refused before anything is opened.
  if (IsSharedTmAddress(name)) {
    return Fail("tarvenna-tm: compact is for TM files; " + DisplayAddress(name) +
                " is a shared TM, whose database reclaims its own room");
  }
  // FileTm is opened directly, not through OpenTm, because its store is what gets measured below;
  // a journal set aside as it opens is not announced here.
  FileTm tm;
  TmOpenOptions options;
  options.writable = true;
  if (tm.Open(name, options) != OpenResult::kOpened) return Fail(OpenFailureText(tm.LastFailure()));
  // Measured, not taken from the header's count, which an earlier version
  // of the program does not keep when it saves.
  auto size = [&] { return uint64_t{tm.store().IndexOffset()} + tm.store().IndexSize(); };
  const uint64_t before = size();
  // The saving printed is the size before compaction minus the size after it.
  if (!tm.Compact()) return Fail(ChangeFailureText(tm.LastFailure()));
  std::fprintf(stderr, "%s\n",
               cli_text::Formatted(cli_text::kCompacted, {std::to_string(before - size())}).c_str());
  return kExitOk;
}
