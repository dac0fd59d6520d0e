/*
 * Shared helpers for the commands. Each failure is printed to standard error where it happens, and
 * the helper returns null or false so the command can exit without saying more. OpenTm turns a
 * command's intended use into open options. TmTexts holds the TM's encoding so that command-line
 * UTF-8 can be converted in and stored texts converted back out. The parsers check integers and
 * positions against their ranges before any command uses them.
 */
#include "tools/cli_support.h"

#include <cstdio>
#include <cstdlib>

#include "interchange/escape_xml.h"
#include "res/failure_texts.h"
#include "shared_tm/open_any_tm.h"
#include "res/resource_ids.h"
#include "tools/cli_commands.h"
#include "tools/cli_texts.h"

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kExitFailed;
}

std::unique_ptr<TranslationMemory> OpenTm(const std::string& name, bool writable,
                                          TmUse use) {
  TmOpenOptions options;
  options.writable = writable;
  // The use flags exclude each other; kEverything sets none of them.
  options.headerOnly = use == TmUse::kHeader;
  options.toQuery = use == TmUse::kOneQuery;
  options.toWalk = use == TmUse::kOneWalk;
  std::unique_ptr<TranslationMemory> tm;
  TmFailure failure;
  if (OpenAnyTm(name, options, &tm, &failure) != OpenResult::kOpened) {
    Fail(OpenFailureText(failure));
    return nullptr;
  }
  // A damaged journal that the TM did not need was kept aside as it
  // opened: said, so that the user knows the file is there.
  const std::string notice = SetAsideJournalText(tm->SetAsideJournal());
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  return tm;
}

bool TmTexts::Convert(const std::string& utf8, std::string* bytes) const {
  std::string lacking;
  if (encoding_.FromUtf8(utf8, bytes, &lacking)) return true;
  Fail(UnrepresentableText(encoding_.name(), lacking));
  return false;
}

bool TmTexts::ConvertToStore(const std::string& utf8, std::string* bytes) const {
  // The XML check runs on the UTF-8 text before any conversion, so such a text is refused before
  // its encoding is even tried.
  const std::string forbidden = CharactersXmlCannotCarry(utf8);
  if (forbidden.empty()) return Convert(utf8, bytes);
  Fail(XmlCannotCarryText(forbidden));
  return false;
}

bool ParseInteger(const std::string& text, int min, int max, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // strtol leaves end at the first unread character, so trailing text such as "12a" fails.
  // Comparing the long before narrowing means an out-of-range value is refused instead of
  // wrapping.
  if (*end != '\0' || parsed < min || parsed > max) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParsePosition(const std::string& text, int min, int max, int32_t position[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = text.find(',', start);
    // Commas must follow exactly the first three numbers: "1,2,3,4" passes, "1,2,3" fails at the
    // third number, and "1,2,3,4,5" fails at the fourth.
    if ((i < 3) != (comma != std::string::npos)) return false;
    if (comma == std::string::npos) comma = text.size();
    int value;
    if (!ParseInteger(text.substr(start, comma - start), min, max, value)) return false;
    position[i] = value;
    start = comma + 1;
  }
  return true;
}

void PrintRangeError(int min, int max) {
  std::fprintf(stderr, "%s\n",
               cli_text::WithArguments(IDP_PARSE_INT_RANGE,
                                       {std::to_string(min), std::to_string(max)})
                   .c_str());
}

bool ParseThreshold(const CliArguments& arguments, int* threshold) {
  *threshold = 75;
  const std::string* text = arguments.Option("--threshold");
  if (!text || ParseInteger(*text, 1, 100, *threshold)) return true;
  PrintRangeError(1, 100);
  return false;
}
