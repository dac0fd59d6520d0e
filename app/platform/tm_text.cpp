/*
 * Converts TM texts between the TM's byte encoding and wxString by way of UTF-8, and leaves each
 * conversion to TmTextEncoding.
 */
#include "app/platform/tm_text.h"

#include "engine/windows1252.h"

TmText::TmText(const std::string& encodingName) : encoding_(encodingName) {}

wxString TmText::ToWx(const std::string& bytes) const {
  return wxString::FromUTF8(encoding_.ToUtf8(bytes));
}

bool TmText::FromWx(const wxString& text, std::string* bytes, wxString* lacking) const {
  std::string missing;
  const bool exact = encoding_.FromUtf8(std::string(text.utf8_str()), bytes, &missing);
  *lacking = wxString::FromUTF8(missing);
  return exact;
}

std::string TmText::QueryFromWx(const wxString& text) const {
  const std::string utf8(text.utf8_str());
  std::string bytes;
  std::string lacking;
  // An exact conversion goes as it is. Otherwise a UTF-8 TM reads the text back with replacements,
  // and any other TM gets it through Utf8ToWindows1252.
  if (encoding_.FromUtf8(utf8, &bytes, &lacking)) return bytes;
  if (encoding_.IsUtf8()) {
    // Text that is no UTF-8 (a lone surrogate) read with replacements.
    return encoding_.ToUtf8(utf8);
  }
  return Utf8ToWindows1252(utf8);
}
