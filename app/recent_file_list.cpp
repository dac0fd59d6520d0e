/*
 * Keeps the recently used files in a wxFileHistory, stores them under the keys File1, File2 and so
 * on of one settings section, and rebuilds a menu's entries from them. Entry i has the command
 * first_command_ + i and the key File(i+1). ReadList replaces the history with what is stored.
 * WriteList stores the history back and deletes the keys past its end. UpdateMenu needs at least
 * one of the list's commands to be in the menu already, because that is how it finds where to
 * insert.
 */
#include "app/recent_file_list.h"

#include <wx/menu.h>

#include "app/path_abbreviation.h"
#include "app/platform/resource_strings.h"
#include "app/platform/user_settings.h"
#include "res/resource_ids.h"
#include "shared_tm/shared_tm_address.h"

namespace {

wxString EntryName(size_t index) {
  // Index 0 gives "File1", so the keys count from one.
  return wxString::Format("File%zu", index + 1);
}

}  // namespace

CRecentFileList::CRecentFileList(int first_command, size_t max_entries,
                                 const wxString& section,
                                 size_t max_display_chars)
    : first_command_(first_command),
      max_entries_(max_entries),
      section_(section),
      max_display_chars_(max_display_chars),
      history_(max_entries, WxCommandId(first_command)) {}

void CRecentFileList::ReadList() {
  while (history_.GetCount() > 0) history_.RemoveFileFromHistory(0);
  // Adding puts each path on top, so the oldest (the last entry) goes first.
  for (size_t i = max_entries_; i-- > 0;) {
    const wxString path = ReadUserSetting(section_, EntryName(i));
    if (!path.empty()) history_.AddFileToHistory(path);
  }
}

void CRecentFileList::WriteList() const {
  for (size_t i = 0; i < max_entries_; ++i) {
    if (i < history_.GetCount()) {
      WriteUserSetting(section_, EntryName(i), history_.GetHistoryFile(i));
    } else {
      // Keys beyond a list that has shrunk are deleted, or ReadList would bring their old paths
      // back.
      DeleteUserSetting(section_, EntryName(i));
    }
  }
  FlushUserSettings();
}

void CRecentFileList::Add(const wxString& path) {
  history_.AddFileToHistory(path);
}

void CRecentFileList::Remove(size_t index) {
  if (index < history_.GetCount()) history_.RemoveFileFromHistory(index);
}

wxString CRecentFileList::GetPath(size_t index) const {
  return index < history_.GetCount() ? history_.GetHistoryFile(index)
                                     : wxString();
}

int CRecentFileList::IndexOfCommand(int command) const {
  // With a first command of 100 and four entries, command 103 gives index 3 and 104 gives -1.
  const int index = command - first_command_;
  return index >= 0 && static_cast<size_t>(index) < max_entries_ ? index : -1;
}

wxString CRecentFileList::MenuLabel(size_t index) const {
  // A shared TM's address is no path to shorten by its folders.
  const wxString path = GetPath(index);
  // The rest go through AbbreviatePath, which shortens them to at most max_display_chars_.
  wxString name = IsSharedTmAddress(path.utf8_string())
                      ? path
                      : AbbreviatePath(path, max_display_chars_);
  name.Replace("&", "&&");  // an & in a name is text, not a mnemonic
  // Index 0 becomes "&1 name", so the digit is the mnemonic.
  return wxString::Format("&%zu %s", index + 1, name);
}

void CRecentFileList::UpdateMenu(wxMenu* menu) {
  // Find where the list stands: at the first of its commands still in the
  // menu, whether that is the original line or an entry.
  int position = -1;
  for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
    wxMenuItem* item = menu->FindItemByPosition(i);
    if (IndexOfCommand(CommandFromWxId(item->GetId())) >= 0) {
      position = static_cast<int>(i);
      break;
    }
  }
  if (position < 0) return;

  // The label comes from the item found on the first call and is kept, because that line is
  // destroyed just below.
  if (placeholder_label_.empty()) {
    placeholder_label_ =
        menu->FindItemByPosition(static_cast<size_t>(position))->GetItemLabel();
  }
  for (size_t i = 0; i < max_entries_; ++i) {
    const int id = WxCommandId(first_command_ + static_cast<int>(i));
    // Every command of the range is destroyed, whether it is the placeholder or an entry.
    if (menu->FindItem(id)) menu->Destroy(id);
  }

  if (history_.GetCount() == 0) {
    // With an empty history, the disabled placeholder keeps the first command's id, so the next
    // call finds the position again.
    menu->Insert(static_cast<size_t>(position), WxCommandId(first_command_),
                 placeholder_label_, LoadCommandPrompt(first_command_))
        ->Enable(false);
    return;
  }
  for (size_t i = 0; i < history_.GetCount(); ++i) {
    const int command = first_command_ + static_cast<int>(i);
    // The entries take consecutive positions, starting where the first command of the list stood.
    menu->Insert(static_cast<size_t>(position) + i, WxCommandId(command),
                 MenuLabel(i), LoadCommandPrompt(command));
  }
}
