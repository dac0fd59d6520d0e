#include "shared_tm/shared_tm_address.h"

#include <vector>

namespace {

const char* const kSchemes[] = {"postgresql://", "postgres://"};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool PercentDecode(const std::string& text, std::string* decoded) {
  decoded->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded->push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    decoded->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool IsSharedTmAddress(const std::string& name) {
  for (const char* scheme : kSchemes) {
    if (StartsWith(name, scheme)) return true;
  }
  return false;
}

bool ParseSharedTmAddress(const std::string& address, SharedTmAddress* parsed,
                          std::string* why) {
  const size_t question = address.find('?');
  std::vector<std::string> kept;
  std::string tmName;
  bool named = false;
  if (question != std::string::npos) {
    for (const std::string& parameter : Split(address.substr(question + 1), '&')) {
      if (!StartsWith(parameter, "tm=")) {
        if (!parameter.empty()) kept.push_back(parameter);
        continue;
      }
      if (!PercentDecode(parameter.substr(3), &tmName)) {
        *why = "the TM's name in the address is not percent-encoded correctly";
        return false;
      }
      named = true;
    }
  }
  if (!named || tmName.empty()) {
    *why = "the address names no TM: add ?tm=NAME (or &tm=NAME) to it";
    return false;
  }
  parsed->tmName = tmName;
  parsed->conninfo = address.substr(0, question);
  if (!kept.empty()) parsed->conninfo += "?" + Join(kept, '&');
  return true;
}

std::string DisplayAddress(const std::string& address) {
  std::string shown = address;
  // The user part: scheme://user:password@host
  for (const char* scheme : kSchemes) {
    if (!StartsWith(shown, scheme)) continue;
    const size_t start = std::string(scheme).size();
    const size_t end = shown.find_first_of("/?", start);
    const size_t at = shown.rfind('@', end == std::string::npos ? shown.size() : end);
    if (at != std::string::npos && at >= start) {
      const size_t colon = shown.find(':', start);
      if (colon != std::string::npos && colon < at) shown.erase(colon, at - colon);
    }
  }
  const size_t question = shown.find('?');
  if (question == std::string::npos) return shown;
  std::vector<std::string> kept;
  for (const std::string& parameter : Split(shown.substr(question + 1), '&')) {
    if (!StartsWith(parameter, "password=")) kept.push_back(parameter);
  }
  return shown.substr(0, question) + (kept.empty() ? "" : "?" + Join(kept, '&'));
}
