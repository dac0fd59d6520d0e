/*
 * Shows rows held in memory through a virtual list control. The control asks OnGetItemText for
 * each cell it draws, so only visible rows cost anything. SetRows swaps in new data and resets the
 * item count.
 */
#include "app/entry_table.h"

#include "app/platform/resource_strings.h"

namespace {

constexpr int kColumnWidthDlu = 90;

}  // namespace

CEntryTable::CEntryTable(wxWindow* parent, wxWindowID id, const std::vector<int>& headings,
                         long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | style) {
  // Every column gets the same width, 90 dialog units measured in the parent's font.
  const int width = parent->ConvertDialogToPixels(wxSize(kColumnWidthDlu, 0)).x;
  for (size_t i = 0; i < headings.size(); ++i) {
    AppendColumn(LoadResourceString(headings[i]), wxLIST_FORMAT_LEFT, width);
  }
}

void CEntryTable::SetRows(std::vector<std::vector<wxString>> rows) {
  rows_ = std::move(rows);
  SetItemCount(static_cast<long>(rows_.size()));
  Refresh();
}

long CEntryTable::SelectedRow() const {
  return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

wxString CEntryTable::OnGetItemText(long item, long column) const {
  // A row or column out of range reads as empty, so a short row leaves its last cells blank.
  if (item < 0 || static_cast<size_t>(item) >= rows_.size()) return wxString();
  const std::vector<wxString>& row = rows_[static_cast<size_t>(item)];
  return static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)]
                                                  : wxString();
}
