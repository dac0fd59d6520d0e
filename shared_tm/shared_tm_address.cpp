#include "shared_tm/shared_tm_address.h"

#include <algorithm>
#include <cctype>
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

// Everything but the characters a URI never reserves.
std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    if (std::isalnum(c) && c < 0x80) {
      encoded += static_cast<char>(c);
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

size_t SchemeLength(const std::string& address) {
  for (const char* scheme : kSchemes) {
    if (StartsWith(address, scheme)) return std::string(scheme).size();
  }
  return 0;
}

// "host", "host:port", "[v6]:port" into its parts.
bool SplitHostPort(const std::string& text, std::string* host, std::string* port) {
  size_t hostEnd = text.size();
  if (StartsWith(text, "[")) {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    *host = text.substr(1, close - 1);
    hostEnd = close + 1;
  } else {
    hostEnd = std::min(text.find(':'), text.size());
    if (!PercentDecode(text.substr(0, hostEnd), host)) return false;
  }
  if (hostEnd < text.size()) {
    if (text[hostEnd] != ':') return false;
    *port = text.substr(hostEnd + 1);
  }
  return true;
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

std::string ComposeSharedTmAddress(const SharedTmAddressParts& parts) {
  std::string address = "postgresql://";
  if (!parts.user.empty()) address += PercentEncode(parts.user) + "@";
  // A socket's folder is no host name a URI can carry: it goes as a
  // parameter, and its port with it.
  const bool socket = StartsWith(parts.server, "/");
  std::vector<std::string> parameters;
  if (socket) {
    parameters.push_back("host=" + PercentEncode(parts.server));
    if (!parts.port.empty()) parameters.push_back("port=" + PercentEncode(parts.port));
  } else {
    const bool v6 = parts.server.find(':') != std::string::npos;
    address += v6 ? "[" + parts.server + "]" : PercentEncode(parts.server);
    if (!parts.port.empty()) address += ":" + PercentEncode(parts.port);
  }
  address += "/" + PercentEncode(parts.database);
  if (!parts.options.empty()) parameters.push_back(parts.options);
  parameters.push_back("tm=" + PercentEncode(parts.tmName));
  return address + "?" + Join(parameters, '&');
}

bool SplitSharedTmAddress(const std::string& address, SharedTmAddressParts* parts) {
  *parts = SharedTmAddressParts();
  const size_t start = SchemeLength(address);
  if (start == 0) return false;
  const size_t question = std::min(address.find('?'), address.size());
  const size_t slash = std::min(address.find('/', start), question);
  std::string authority = address.substr(start, slash - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    const std::string userInfo = authority.substr(0, at);
    if (!PercentDecode(userInfo.substr(0, userInfo.find(':')), &parts->user)) return false;
    authority.erase(0, at + 1);
  }
  if (authority.find(',') != std::string::npos) return false;
  if (!SplitHostPort(authority, &parts->server, &parts->port)) return false;
  if (slash < question && !PercentDecode(address.substr(slash + 1, question - slash - 1),
                                         &parts->database)) {
    return false;
  }
  if (question == address.size()) return true;
  std::vector<std::string> options;
  for (const std::string& parameter : Split(address.substr(question + 1), '&')) {
    const size_t equals = parameter.find('=');
    const std::string key = parameter.substr(0, equals);
    std::string value;
    if (equals != std::string::npos && !PercentDecode(parameter.substr(equals + 1), &value)) {
      return false;
    }
    if (key == "host") {
      parts->server = value;
    } else if (key == "port") {
      parts->port = value;
    } else if (key == "dbname") {
      parts->database = value;
    } else if (key == "user") {
      parts->user = value;
    } else if (key == "tm") {
      parts->tmName = value;
    } else if (key != "password" && !parameter.empty()) {
      options.push_back(parameter);
    }
  }
  if (parts->server.find(',') != std::string::npos) return false;
  parts->options = Join(options, '&');
  return true;
}
