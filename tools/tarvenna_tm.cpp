// tarvenna-tm: the TM engine on the command line, for people who script
// their TMs. Texts on the command line and on the terminal are UTF-8; the
// TM holds them in its own encoding, and refuses what that cannot hold.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/env.h"
#include "tools/cli_arguments.h"
#include "tools/cli_commands.h"
#include "tools/cli_texts.h"
#include "tools/utf8_console.h"

namespace {

// Printed to standard output when help is asked for, and to standard error after a usage error. It
// is written by hand, not built from kCommands, so a command or option added to the table must be
// described here too.
constexpr char kUsage[] =
    "Usage: tarvenna-tm COMMAND ARGUMENTS\n"
    "\n"
    "  new TM SOURCE-LOCALE TARGET-LOCALE [--encoding windows-1252|UTF-8]\n"
    "      [--force]\n"
    "      Create an empty TM; --force replaces an existing file. A TM holds\n"
    "      windows-1252 text (by default), or UTF-8 text of any language.\n"
    "  info TM\n"
    "      Show the locales, the encoding and the number of entries.\n"
    "  add TM SOURCE TARGET [--id ID] [--type TYPE] [--pos X,Y,CX,CY]\n"
    "      Add one entry.\n"
    "  import TM FILE [--encoding auto|windows-1252|UTF-8|UTF-16LE|UTF-16BE]\n"
    "      [--translations translated|final|all]\n"
    "      Add the entries of FILE: a TMX document (TMX 1.1 to 1.4b), an XLIFF\n"
    "      document or a PO catalog (each known by its content), or a\n"
    "      tab-delimited file, one entry per line:\n"
    "      Source<TAB>Target[<TAB>ID[<TAB>Type]]\n"
    "      Of XLIFF and PO, the units translated are taken: by default XLIFF\n"
    "      targets translated, final, signed-off or reviewed (1.2: or without a\n"
    "      state) and PO messages translated and not fuzzy; final takes the\n"
    "      final ones only, all drafts and fuzzy ones too. Plural messages are\n"
    "      not taken. A TMX, XLIFF or PO document adds all its units or, if it\n"
    "      is broken, none. A\n"
    "      tab-delimited file is read in the encoding named, or by default in\n"
    "      the one its byte-order mark tells, else UTF-8 if it is valid UTF-8,\n"
    "      else windows-1252.\n"
    "  query TM TEXT [--threshold N] [--concordance] [--diff] [--adapt]\n"
    "      List the entries that match TEXT, best first: percent, source and\n"
    "      target separated by TABs. N is 1 to 100, 75 by default. In the\n"
    "      texts \\, TAB, CR and LF are written \\\\, \\t, \\r, \\n.\n"
    "      --diff marks in the source what made the score: [-words-] the\n"
    "      text lacks, {+words+} of the text the source lacks, where they\n"
    "      would go; at 99 and 98 %, where the two differ otherwise (numbers,\n"
    "      punctuation, case, order).\n"
    "      --adapt gives a source that differs from the text only in numbers\n"
    "      or placeholders (%s, {0}, <b>) a target with the text's numbers,\n"
    "      and adds a column: \"adapted\", \"unadapted\" (a number could not\n"
    "      be placed: it is not in the target once), or empty.\n"
    "  batch-query TM FILE [--best] [--threshold N] [--concordance] [--diff]\n"
    "      [--adapt]\n"
    "      Query with each line of FILE, read as UTF-8 (a file, a FIFO, or -\n"
    "      for standard input; lines end at LF, CR LF or CR), and list the\n"
    "      hits as LINE<TAB>PERCENT<TAB>SOURCE<TAB>TARGET, LINE being the\n"
    "      number of the line they answer; --best lists each line's best hit\n"
    "      only. The texts, --diff and --adapt are as for query.\n"
    "  recover TM JOURNAL\n"
    "      Roll TM back with a rollback journal that was damaged after a\n"
    "      crash and set aside (TM-journal.damaged): for when the TM cannot be\n"
    "      opened without it and no backup is at hand. A damaged byte may stay.\n"
    "  export-opentag TM OUT\n"
    "      Write the TM as an OpenTag 1.2 document.\n"
    "  export-tmx TM OUT [--tmx-version 1.1|1.4b]\n"
    "      Write the TM as a TMX document: TMX 1.1 in UTF-16 (by default), or\n"
    "      TMX 1.4b in UTF-8.\n"
    "\n"
    "Applying a TM to documents:\n"
    "  pretranslate TM IN OUT [--threshold N] [--exact] [--overwrite]\n"
    "      [--review-all] [--report FILE]\n"
    "      Fill the units of IN, an XLIFF 1.2 document or a PO catalog (known\n"
    "      by its content), that TM answers at N % or more (75 by default;\n"
    "      --exact: 100 % only) with their best hit, its numbers adapted to the\n"
    "      unit's, and write the result to OUT; IN stays as it is, and OUT\n"
    "      differs from it only in what was filled. XLIFF: the <target> with\n"
    "      its state and state-qualifier, and the hit as an <alt-trans>; a unit\n"
    "      with inline codes gets the <alt-trans> only. PO: the msgstr, and\n"
    "      below 100 % the fuzzy flag and the hit's source as #| msgid.\n"
    "      Units already translated are left alone unless --overwrite;\n"
    "      --review-all marks 100 % hits for review too. Prints what was filled\n"
    "      and the units and words of each band of score (to FILE too, with\n"
    "      --report).\n"
    "\n"
    "Correcting a TM:\n"
    "  find TM [--source TEXT] [--target TEXT] [--phrase | --regex]\n"
    "      [--match-case] [--type TYPE] [--id ID]\n"
    "      List the entries whose source and target hold TEXT, of that type\n"
    "      and ID (all entries when nothing is given), one a line: NUMBER,\n"
    "      source, target, type and ID separated by TABs. NUMBER is what edit\n"
    "      and delete take; it stays good until the entry is edited or the\n"
    "      TM compacted. TEXT is looked for as words (every word, any order,\n"
    "      letter case never counting), as a --phrase, or as a --regex (ICU\n"
    "      regular expression); phrases and expressions ignore letter case\n"
    "      unless --match-case. A TEXT without words (digits, punctuation) is\n"
    "      looked for as a phrase.\n"
    "  edit TM NUMBER [--source TEXT] [--target TEXT] [--type TYPE] [--id ID]\n"
    "      [--pos X,Y,CX,CY]\n"
    "      Change the fields given of one entry; prints its new NUMBER.\n"
    "  delete TM NUMBER\n"
    "      Delete one entry.\n"
    "  delete-found TM [find's options] [--dry-run]\n"
    "      Delete every entry find would list (one of --source, --target,\n"
    "      --type and --id is needed).\n"
    "  replace TM FIND REPLACEMENT [--in source|target|both] [--regex]\n"
    "      [--match-case] [--type TYPE] [--id ID] [--dry-run]\n"
    "      Replace FIND by REPLACEMENT in the targets (by default), the\n"
    "      sources or both, of every entry or of those of that type and ID.\n"
    "      With --regex FIND is an ICU regular expression, and $1 in\n"
    "      REPLACEMENT stands for its first group. An entry whose result is\n"
    "      stored already stays as it was.\n"
    "  dedupe TM [--dry-run]\n"
    "      Of the entries with the same source and target, keep the one\n"
    "      added last and delete the others.\n"
    "  remove-untranslated TM [--dry-run]\n"
    "      Delete the entries whose target is empty or equals the source.\n"
    "  inconsistent TM\n"
    "      List the sources stored with more than one target, all their\n"
    "      entries as find lists them, a blank line after each source.\n"
    "  compact TM\n"
    "      Rewrite the TM without the room deleted and edited entries left\n"
    "      (saving a change does it by itself once that room outweighs the\n"
    "      entries). The entries' NUMBERs change.\n"
    "  Each of delete-found, replace, dedupe and remove-untranslated is one\n"
    "  change, made whole or not at all. Each lists what it changes, one\n"
    "  line an entry: ACTION, NUMBER, source and target (and for replace the\n"
    "  new source and target) separated by TABs, and its counts on standard\n"
    "  error; with --dry-run it lists and counts what it would change, and\n"
    "  changes nothing.\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 usage error.\n";

// One row of the dispatch table: the name typed as the first argument, the grammar
// ParseCliArguments checks the remaining arguments against, and the function that runs the command
// with the parsed arguments and returns its exit status.
struct Command {
  const char* name;
  CliGrammar grammar;
  int (*run)(const CliArguments&);
};

// main compares names in order and takes the first row that matches, so each name must appear
// once. In every row the grammar's number is the count of positional arguments kUsage lists, TM
// included (3 for new: TM and two locales; 1 for info); the first list holds the options kUsage
// shows with a value, the second those shown without one, as --encoding and --force for new.
const Command kCommands[] = {
    {"new", {3, {"--encoding"}, {"--force"}}, RunNew},
    {"info", {1, {}, {}}, RunInfo},
    {"add", {3, {"--id", "--type", "--pos"}, {}}, RunAdd},
    {"import", {2, {"--encoding", "--translations"}, {}}, RunImport},
    {"query", {2, {"--threshold"}, {"--concordance", "--diff", "--adapt"}}, RunQuery},
    {"batch-query", {2, {"--threshold"}, {"--concordance", "--best", "--diff", "--adapt"}},
     RunBatchQuery},
    {"recover", {2, {}, {}}, RunRecover},
    {"export-opentag", {2, {}, {}}, RunExportOpenTag},
    {"export-tmx", {2, {"--tmx-version"}, {}}, RunExportTmx},
    {"find", {1, {"--source", "--target", "--type", "--id"}, {"--phrase", "--regex", "--match-case"}},
     RunFind},
    {"edit", {2, {"--source", "--target", "--type", "--id", "--pos"}, {}}, RunEdit},
    {"delete", {2, {}, {}}, RunDelete},
    {"delete-found",
     {1, {"--source", "--target", "--type", "--id"},
      {"--phrase", "--regex", "--match-case", "--dry-run"}},
     RunDeleteFound},
    {"replace", {3, {"--in", "--type", "--id"}, {"--regex", "--match-case", "--dry-run"}},
     RunReplace},
    {"dedupe", {1, {}, {"--dry-run"}}, RunDedupe},
    {"remove-untranslated", {1, {}, {"--dry-run"}}, RunRemoveUntranslated},
    {"inconsistent", {1, {}, {}}, RunInconsistent},
    {"compact", {1, {}, {}}, RunCompact},
    {"pretranslate", {3, {"--threshold", "--report"}, {"--exact", "--overwrite", "--review-all"}},
     RunPretranslate},
};

// What a command printed must reach its reader: a full disk or a closed
// pipe fails the command, however well the rest went.
int WithOutputWritten(int status) {
  // errno is cleared first so that an error left behind by some earlier, unrelated call is not
  // printed as the cause of this one.
  errno = 0;
  // fflush sends what is still buffered, so a write that fails now fails here instead of unnoticed
  // at exit; ferror also catches a write that failed earlier, while the command ran, even when
  // this flush succeeds.
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (written) return status;
  // A failing stream need not set errno; EIO then gives strerror a cause to print.
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "%s\n",
               cli_text::Formatted(cli_text::kOutputFailed, {std::strerror(error)})
                   .c_str());
  // A command that already failed or was misused keeps its own status; only success is turned into
  // failure, so a script is never told "done" for output that did not arrive. Only standard output
  // is checked here, not standard error.
  return status == kExitOk ? kExitFailed : status;
}

// An empty reason, as when no command is given, prints the usage alone; otherwise the reason comes
// first, set off by a blank line. Both go to standard error, so a script reading standard output
// gets nothing from a misused command.
int UsageError(const std::string& reason) {
  if (!reason.empty()) std::fprintf(stderr, "tarvenna-tm: %s\n\n", reason.c_str());
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** rawArgv) {
  // These run before any argument is read or any text printed, so every byte the program writes
  // goes out under the modes UseUtf8Console sets.
  KeepStandardStreamsOpen();
  UseUtf8Console();
  // From here on the program works with these UTF-8 strings, not rawArgv; argc is taken from their
  // number below rather than from the raw count.
  const std::vector<std::string> utf8Arguments = Utf8Arguments(argc, rawArgv);
  // argv is rebuilt as pointers into utf8Arguments' strings; they borrow its buffers, so that
  // vector must outlive every use of argv and must not change. The const_cast only gives the char*
  // a C-style argv holds.
  std::vector<char*> argvStore;
  for (const std::string& argument : utf8Arguments) {
    argvStore.push_back(const_cast<char*>(argument.c_str()));
  }
  argc = static_cast<int>(argvStore.size());
  // The terminating null is pushed after argc is counted, so argc leaves it out and argv[argc] is
  // null, as in a C main.
  argvStore.push_back(nullptr);
  char** argv = argvStore.data();
  // Only the program name was given: there is no command to run, so the usage is printed without a
  // reason and the status is a usage error.
  if (argc < 2) return UsageError("");
  const std::string name = argv[1];
  // Help asked for as the command itself goes to standard output with success, unlike the usage
  // printed after an error.
  if (name == "--help" || name == "-h" || name == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    // Before any parsing, a --help among the command's arguments prints the whole usage and
    // succeeds, even when the other arguments would not parse. The scan stops at --, so a --help
    // after it is not taken as a help request here and is left to ParseCliArguments.
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return kExitOk;
      }
      if (std::strcmp(argv[i], "--") == 0) break;
    }
    CliArguments arguments;
    arguments.command = name;
    std::string error;
    // Parsing starts at index 2, past the program name and the command; when the arguments break
    // the grammar, the parser's message is printed above the usage.
    if (!ParseCliArguments(argc, argv, 2, command.grammar, arguments, error)) {
      return UsageError(error);
    }
    // The command's status goes through WithOutputWritten, so a command that succeeded still exits
    // as failed if its standard output could not be written.
    return WithOutputWritten(command.run(arguments));
  }
  // Reached only when no row of kCommands carries this name.
  return UsageError("unknown command '" + name + "'");
}
