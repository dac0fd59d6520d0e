/*
 * Finds the variable parts of a text (numbers, printf conversions, brace placeholders, inline
 * tags) in one left-to-right scan, and uses them to adapt a stored translation. When a query
 * differs from the stored source only in such parts, AdaptTarget maps each source part's text to
 * the query part in the same place and rewrites the matching parts of the stored target, refusing
 * when a changed part is not in the target exactly once or maps two ways. PlaceholdersOf lists the
 * printf and brace parts.
 */
#include "engine/number_adaptation.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

enum class PartKind { kNumber, kPrintf, kBrace, kTag };

struct Part {
  PartKind kind;
  size_t begin;
  size_t end;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of a separator of digit groups at `at`, or 0: a comma, point
// or apostrophe, or a no-break space (U+00A0, U+202F, U+2009 in UTF-8;
// 0xA0 in windows-1252).
size_t GroupSeparatorAt(const std::string& text, size_t at) {
  static const char* const kSeparators[] = {".", ",", "'", "\xC2\xA0", "\xE2\x80\xAF",
                                            "\xE2\x80\x89", "\xA0"};
  for (const char* separator : kSeparators) {
    const size_t length = std::strlen(separator);
    // compare is non-zero when fewer than `length` bytes are left, so a separator cut off by the
    // text's end does not match.
    if (text.compare(at, length, separator) == 0) return length;
  }
  return 0;
}

size_t NumberEnd(const std::string& text, size_t at) {
  size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  for (;;) {
    const size_t separator = end < text.size() ? GroupSeparatorAt(text, end) : 0;
    // A separator belongs to the number only when a digit follows it: "1,234.5" is one number,
    // while in "10, 20" a blank follows the comma, so 10 ends before it. Group sizes are not
    // checked.
    if (separator == 0 || end + separator >= text.size() || !IsDigit(text[end + separator])) {
      return end;
    }
    end += separator;
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
}

// The end of a printf conversion starting with the '%' at `at`, or `at`.
size_t PrintfEnd(const std::string& text, size_t at) {
  size_t i = at + 1;
  auto digits = [&] {
    while (i < text.size() && IsDigit(text[i])) ++i;
  };
  // Digits are a position only when '$' follows; otherwise i goes back and they are read again as
  // the width: in "%5d" the 5 is tried as a position, then taken as the width, and 'd' ends the
  // conversion at 3.
  const size_t position = i;
  digits();
  if (i < text.size() && text[i] == '$' && i > position) {
    ++i;
  } else {
    i = position;
  }
  while (i < text.size() && std::strchr("-+ #0'", text[i]) != nullptr) ++i;
  if (i < text.size() && text[i] == '*') ++i; else digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && text[i] == '*') ++i; else digits();
  }
  while (i < text.size() && std::strchr("hlLqjzt", text[i]) != nullptr) ++i;
  if (i < text.size() && std::strchr("diouxXeEfFgGaAcCsSpn@", text[i]) != nullptr) {
    return i + 1;
  }
  return at;
}

// The end of "{name}" or "{0:format}" starting at `at`, or `at`.
size_t BraceEnd(const std::string& text, size_t at) {
  size_t i = at + 1;
  while (i < text.size() && (IsDigit(text[i]) || IsAsciiLetter(text[i]) || text[i] == '_' ||
                             text[i] == '.' || text[i] == '-')) {
    ++i;
  }
  // A name of at least one character must follow the brace, so "{}" and "{ x}" are no parts.
  if (i == at + 1) return at;
  // After ',' or ':' anything up to a brace or newline is the format, as in "{0:N2}" or "{0,-10}".
  if (i < text.size() && (text[i] == ',' || text[i] == ':')) {
    while (i < text.size() && text[i] != '{' && text[i] != '}' && text[i] != '\n') ++i;
  }
  return i < text.size() && text[i] == '}' ? i + 1 : at;
}

// The end of an inline tag ("<b>", "</b>", "<x id='1'/>") at `at`, or `at`.
size_t TagEnd(const std::string& text, size_t at) {
  constexpr size_t kLongestTag = 256;
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  if (i >= text.size() || !IsAsciiLetter(text[i])) return at;
  // The closing '>' must come within 256 bytes of the '<', before another '<' or a newline; "a <
  // b" is no tag, as a blank follows its '<'.
  for (; i < text.size() && i - at < kLongestTag; ++i) {
    if (text[i] == '>') return i + 1;
    if (text[i] == '<' || text[i] == '\n') return at;
  }
  return at;
}

std::vector<Part> VariableParts(const std::string& text) {
  std::vector<Part> parts;
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    PartKind kind = PartKind::kNumber;
    switch (text[i]) {
      case '%':
        if (i + 1 < text.size() && text[i + 1] == '%') {
          i += 2;  // a percent sign
          continue;
        }
        end = PrintfEnd(text, i);
        kind = PartKind::kPrintf;
        break;
      case '{': end = BraceEnd(text, i); kind = PartKind::kBrace; break;
      case '<': end = TagEnd(text, i); kind = PartKind::kTag; break;
      default:
        // Digits start a number wherever they stand, even inside a word: "abc123" yields the part
        // "123".
        if (IsDigit(text[i])) end = NumberEnd(text, i);
        break;
    }
    if (end == i) {
      ++i;
      continue;
    }
    parts.push_back(Part{kind, i, end});
    i = end;
  }
  return parts;
}

std::string PartText(const std::string& text, const Part& part) {
  return text.substr(part.begin, part.end - part.begin);
}

// Whether `a` and `b` are the same text around their parts, and their parts
// of the same kinds in the same order.
bool SameAroundParts(const std::string& a, const std::vector<Part>& aParts, const std::string& b,
                     const std::vector<Part>& bParts) {
  // Part texts may differ; what lies between them must match exactly. "Page 3 of 10" and "Page 4
  // of 12" agree: two numbers each, with "Page ", " of " and "" around them.
  if (aParts.size() != bParts.size()) return false;
  size_t aAt = 0, bAt = 0;
  for (size_t i = 0; i < aParts.size(); ++i) {
    if (aParts[i].kind != bParts[i].kind) return false;
    if (a.compare(aAt, aParts[i].begin - aAt, b, bAt, bParts[i].begin - bAt) != 0) return false;
    aAt = aParts[i].end;
    bAt = bParts[i].end;
  }
  return a.compare(aAt, std::string::npos, b, bAt, std::string::npos) == 0;
}

AdaptedTarget Unadapted(const std::string& target, Adaptation adaptation) {
  AdaptedTarget result;
  result.adaptation = adaptation;
  result.target = target;
  return result;
}

}  // namespace

AdaptedTarget AdaptTarget(const std::string& query, const std::string& source,
                          const std::string& target) {
  const std::vector<Part> queryParts = VariableParts(query);
  const std::vector<Part> sourceParts = VariableParts(source);
  // An identical source needs no change; one that differs in more than its parts cannot be
  // adapted.
  if (query == source || !SameAroundParts(source, sourceParts, query, queryParts)) {
    return Unadapted(target, Adaptation::kNone);
  }
  // What each differing part of the source becomes; a source part that
  // stays somewhere and changes elsewhere, or becomes two things, cannot be
  // placed in the target.
  std::map<std::string, std::string> becomes;
  std::map<std::string, bool> ambiguous;
  for (size_t i = 0; i < sourceParts.size(); ++i) {
    const std::string from = PartText(source, sourceParts[i]);
    const std::string to = PartText(query, queryParts[i]);
    const auto [it, added] = becomes.emplace(from, to);
    if (!added && it->second != to) ambiguous[from] = true;
  }
  std::map<std::string, int32_t> inTarget;
  const std::vector<Part> targetParts = VariableParts(target);
  for (const Part& part : targetParts) ++inTarget[PartText(target, part)];
  for (const auto& [from, to] : becomes) {
    // Parts that stay the same need not be placed; a changed part must occur exactly once in the
    // target, or which occurrence it is cannot be told.
    if (from == to && !ambiguous[from]) continue;
    const int32_t count = inTarget[from];
    if (count != 1 || ambiguous[from]) {
      AdaptedTarget result = Unadapted(target, Adaptation::kNotPlaced);
      result.unplaced = from;
      result.standsForTwo = ambiguous[from];
      result.unplacedCount = count;
      return result;
    }
  }
  // Source "Delete 3 files", query "Delete 5 files" and target "3 Dateien löschen" give becomes
  // {"3": "5"}, one "3" in the target, and the target "5 Dateien löschen" with a replaced part [0,
  // 1) that stored "3".
  AdaptedTarget result;
  result.adaptation = Adaptation::kAdapted;
  size_t at = 0;
  for (const Part& part : targetParts) {
    const std::string stored = PartText(target, part);
    const auto it = becomes.find(stored);
    // Target parts left unchanged stay in the text between replacements and are copied with it by
    // the next append.
    if (it == becomes.end() || it->second == stored) continue;
    result.target.append(target, at, part.begin - at);
    const uint32_t begin = static_cast<uint32_t>(result.target.size());
    result.target += it->second;
    result.replaced.push_back(
        ReplacedPart{begin, static_cast<uint32_t>(result.target.size()), stored});
    at = part.end;
  }
  result.target.append(target, at, std::string::npos);
  return result;
}

std::vector<std::string> PlaceholdersOf(const std::string& text) {
  std::vector<std::string> placeholders;
  for (const Part& part : VariableParts(text)) {
    if (part.kind == PartKind::kPrintf || part.kind == PartKind::kBrace) {
      placeholders.push_back(PartText(text, part));
    }
  }
  // Sorted, so texts holding the same placeholders in different orders give equal lists.
  std::sort(placeholders.begin(), placeholders.end());
  return placeholders;
}
