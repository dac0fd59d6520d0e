// FuzzSearch: a text condition of a search (TextMatcher) made of arbitrary
// bytes and tested against arbitrary texts, in each kind of match and each
// encoding: no crash, no hang, and the key words a condition says every
// match holds (which spare a search the entries without them) are held by
// every text it matches.

#include <string>
#include <vector>

#include "engine/source_key.h"
#include "engine/text_matcher.h"
#include "fuzz/fuzz_bodies.h"
#include "fuzz/fuzz_check.h"

namespace {

bool KeyHolds(const std::string& text, KeyRules rules, const std::string& word) {
  const SourceKey key(text.c_str(), rules);
  for (const KeyWord& held : key.Words()) {
    if (std::string(reinterpret_cast<const char*>(held.bytes), held.length) == word) return true;
  }
  return false;
}

}  // namespace

void FuzzSearch(const uint8_t* data, size_t size) {
  // The first line is the condition, each other line a text (up to a NUL).
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string bytes = input.substr(0, input.find('\0'));
  const size_t newline = bytes.find('\n');
  const std::string pattern = bytes.substr(0, newline);
  std::vector<std::string> texts;
  for (size_t start = newline; start != std::string::npos && start < bytes.size();) {
    const size_t end = bytes.find('\n', start + 1);
    texts.push_back(bytes.substr(start + 1, end == std::string::npos ? end : end - start - 1));
    start = end;
  }
  for (const char* encoding : {"windows-1252", "UTF-8"}) {
    const KeyRules rules = KeyRulesFor(encoding);
    for (TextMatch match : {TextMatch::kWords, TextMatch::kPhrase, TextMatch::kRegex}) {
      for (bool matchCase : {false, true}) {
        std::unique_ptr<TextMatcher> matcher;
        if (!TextMatcher::Make(TextCondition{pattern, match, matchCase}, encoding, &matcher).ok()) {
          continue;
        }
        for (const std::string& text : texts) {
          if (rules == KeyRules::kUnicode && !SourceKey(text.c_str(), rules).built()) continue;
          if (!matcher->Matches(text)) continue;
          for (const std::string& word : matcher->RequiredKeyWords()) {
            Require(KeyHolds(text, rules, word), "a match holds every key word its condition names");
          }
        }
      }
    }
  }
}
