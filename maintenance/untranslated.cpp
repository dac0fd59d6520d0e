#include "maintenance/untranslated.h"

#include <string>

namespace {

// Without the blanks (and controls) at its ends: bytes up to 0x20 are the
// same characters in every encoding a TM has.
std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

CleanupReport RemoveUntranslated(TranslationMemory& tm, const CleanupOptions& options) {
  return DeleteChosen(tm, tm.NewIterator(), options, [](const TmEntry& entry) {
    const std::string target = Trimmed(entry.target);
    return target.empty() || target == Trimmed(entry.source);
  });
}
