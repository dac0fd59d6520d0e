// What the commands of tarvenna-tm share: opening the TM they name,
// turning their texts into the TM's encoding, parsing their numbers, and
// saying what went wrong.

#ifndef TARVENNA_TOOLS_CLI_SUPPORT_H_
#define TARVENNA_TOOLS_CLI_SUPPORT_H_

#include <cstdint>
#include <memory>
#include <string>

#include "engine/translation_memory.h"
#include "engine/tm_text_encoding.h"
#include "tools/cli_arguments.h"

// Writes `message` to standard error; returns kExitFailed.
int Fail(const std::string& message);

// Opens the TM a command names, which must be there (a command that names
// a TM never makes one). Null, with the cause on standard error, when it
// does not open; a damaged journal set aside as it opened is said too.
// `use` tells what the command reads of it: everything, only what it holds
// (TmOpenOptions::headerOnly), one query (TmOpenOptions::toQuery), or
// every entry once (TmOpenOptions::toWalk).
enum class TmUse { kEverything, kHeader, kOneQuery, kOneWalk };
std::unique_ptr<TranslationMemory> OpenTm(const std::string& name, bool writable,
                                          TmUse use = TmUse::kEverything);

// The texts of the command line in the TM's encoding: never altered, so a
// character the TM cannot hold is refused with a message naming it.
class TmTexts {
 public:
  explicit TmTexts(const TranslationMemory& tm) : encoding_(tm.Info().encoding) {}

  bool Convert(const std::string& utf8, std::string* bytes) const;
  // As Convert, for a text to store: one that no export could write back
  // is refused too.
  bool ConvertToStore(const std::string& utf8, std::string* bytes) const;
  std::string Utf8(const std::string& bytes) const { return encoding_.ToUtf8(bytes); }

 private:
  TmTextEncoding encoding_;
};

// An integer from `min` to `max`, all of `text` and nothing else.
bool ParseInteger(const std::string& text, int min, int max, int& value);
// An entry's position, "X,Y,CX,CY", each from `min` to `max`.
bool ParsePosition(const std::string& text, int min, int max, int32_t position[4]);
// The bounds of the numbers of a position.
constexpr int kMinPosition = -999;
constexpr int kMaxPosition = 9999;
// --threshold N, 1 to 100, 75 when not given; false (said) otherwise.
bool ParseThreshold(const CliArguments& arguments, int* threshold);
// "Please enter an integer between MIN and MAX."
void PrintRangeError(int min, int max);

#endif  // TARVENNA_TOOLS_CLI_SUPPORT_H_
