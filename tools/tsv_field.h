// A TM text as one field of a tab-separated line, as query and batch-query
// print hits: backslash, TAB, CR and LF are written \\, \t, \r and \n, so
// that each hit stays one line of fields whatever its texts hold.

#ifndef TARVENNA_TOOLS_TSV_FIELD_H_
#define TARVENNA_TOOLS_TSV_FIELD_H_

#include <string>

inline std::string TsvField(const std::string& utf8) {
  std::string field;
  field.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\': field += "\\\\"; break;
      case '\t': field += "\\t"; break;
      case '\r': field += "\\r"; break;
      case '\n': field += "\\n"; break;
      default: field += c;
    }
  }
  return field;
}

#endif  // TARVENNA_TOOLS_TSV_FIELD_H_
