// CEntryTable: a list of rows of text in columns (entries, or the changes
// of a clean-up), drawn only where in sight, so that a list of a hundred
// thousand rows shows at once.

#ifndef TARVENNA_APP_ENTRY_TABLE_H_
#define TARVENNA_APP_ENTRY_TABLE_H_

#include <vector>

#include <wx/listctrl.h>

class CEntryTable : public wxListCtrl {
 public:
  // Columns headed by the string-table texts `headings`.
  CEntryTable(wxWindow* parent, wxWindowID id, const std::vector<int>& headings,
              long style = wxLC_SINGLE_SEL);

  void SetRows(std::vector<std::vector<wxString>> rows);
  const std::vector<std::vector<wxString>>& rows() const { return rows_; }
  // The selected row; -1 for none.
  long SelectedRow() const;

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  std::vector<std::vector<wxString>> rows_;
};

#endif  // TARVENNA_APP_ENTRY_TABLE_H_
