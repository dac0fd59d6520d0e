#include "interchange/language_tag.h"

namespace {

char Normal(char c) {
  if (c == '_') return '-';
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

}  // namespace

bool SameLanguageTag(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Normal(a[i]) != Normal(b[i])) return false;
  }
  return true;
}

std::string PrimaryLanguage(const std::string& tag) {
  return tag.substr(0, tag.find_first_of("-_"));
}
