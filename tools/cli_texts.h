// The texts tarvenna-tm prints. Those it shares with the desktop program come
// from the program's string table, so that both report a case in the same
// words; the few of its own are here.

#ifndef TARVENNA_TOOLS_CLI_TEXTS_H_
#define TARVENNA_TOOLS_CLI_TEXTS_H_

#include <initializer_list>
#include <string>

namespace cli_text {

// String `id` of the string table (a printf format where it takes values).
const char* Shared(int id);

// String `id` with %1, %2, ... replaced by the arguments in order.
std::string WithArguments(int id, std::initializer_list<std::string> arguments);

// `format` with %1, %2, ... replaced by the arguments in order.
std::string Formatted(const char* format,
                      std::initializer_list<std::string> arguments);

constexpr char kLineTooLong[] =
    "the line is longer than %1 MB, far longer than any text a query can "
    "find; it was not queried";
constexpr char kLineNotUtf8[] =
    "the line is not UTF-8 (%1); the lines of a query file are read as "
    "UTF-8";
constexpr char kOutputFailed[] = "tarvenna-tm: could not write the output: %1.";

constexpr char kRecovered[] =
    "The TM '%1' was rolled back with the journal '%2': it holds %3 entries. "
    "Check that they are what you expect; the journal may now be deleted.";

constexpr char kFileExists[] =
    "The file '%s' already exists.\nUse --force to replace it with a new TM.";

constexpr char kCompacted[] = "The TM was compacted: %1 bytes of deleted and edited entries freed.";

}  // namespace cli_text

#endif  // TARVENNA_TOOLS_CLI_TEXTS_H_
