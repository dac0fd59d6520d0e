/*
 * Reads string-table texts by number as UTF-8 and derives others from them: a command's prompt and
 * tooltip split at the first line feed, parts of the document string split at line feeds, %1 to %9
 * filled in, and file-dialog filters trimmed of their closing bars.
 */
#include "app/platform/resource_strings.h"

#include <wx/arrstr.h>
#include <wx/debug.h>
#include <wx/tokenzr.h>

#include "res/resource_tables.h"

wxString LoadResourceString(int id) {
  const char* text = FindStringResource(id);
  wxASSERT_MSG(text != nullptr, wxString::Format("no string %d", id));
  // A missing string asserts in debug builds and gives an empty text.
  return text ? wxString::FromUTF8(text) : wxString();
}

wxString LoadCommandPrompt(int command) {
  return LoadResourceString(command).BeforeFirst('\n');
}

wxString LoadCommandTooltip(int command) {
  return LoadResourceString(command).AfterFirst('\n');
}

wxString LoadDocString(DocStringIndex index) {
  const wxArrayString parts =
      wxSplit(LoadResourceString(IDR_MAINFRAME), '\n', '\0');
  // An index past the last part gives an empty text.
  return static_cast<size_t>(index) < parts.size() ? parts[index] : wxString();
}

wxString FormatResourceString(int id, std::initializer_list<wxString> args) {
  const wxString pattern = LoadResourceString(id);
  wxString text;
  for (size_t i = 0; i < pattern.length(); ++i) {
    const wxUniChar ch = pattern[i];
    if (ch == '%' && i + 1 < pattern.length() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      // Only one digit is read, so "%12" is argument 1 followed by "2"; "%0", or a number with no
      // argument, stays as written.
      const size_t arg = static_cast<size_t>(pattern[i + 1].GetValue() - '1');
      if (arg < args.size()) {
        text += *(args.begin() + arg);
        ++i;
        continue;
      }
    }
    text += ch;
  }
  return text;
}

wxString FileDialogWildcard(int filter_id) {
  wxString filter = LoadResourceString(filter_id);
  while (filter.EndsWith("|")) filter.RemoveLast();
#ifndef __WINDOWS__
  // "*.*" means every file on Windows, but only names with a dot elsewhere:
  // the "All files" choice would hide "Makefile" or "notes".
  wxArrayString parts = wxSplit(filter, '|', '\0');
  for (size_t i = 1; i < parts.size(); i += 2) {
    if (parts[i] == "*.*") parts[i] = "*";
  }
  filter = wxJoin(parts, '|', '\0');
#endif
  return filter;
}

wxString FileDialogWildcard(int filter_id, int second_filter_id) {
  const wxString filter = FileDialogWildcard(filter_id);
  const size_t first_bar = filter.find('|');
  // With "A|*.a|B|*.b", the second bar follows "*.a", so the result is "A|*.a|", the added choice,
  // then "|B|*.b". With a single choice there is no second bar, and the added one goes at the end
  // after a bar.
  const size_t second_bar = filter.find('|', first_bar + 1);
  if (second_bar == wxString::npos) return filter + "|" + LoadResourceString(second_filter_id);
  return filter.substr(0, second_bar + 1) + LoadResourceString(second_filter_id) +
         filter.substr(second_bar);
}
