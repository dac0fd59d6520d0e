// The dialog that shows what a clean-up would change before it changes
// anything: every change, a row each (what happens to the entry, its source
// and target, and for an edit the new ones), and the counts; Apply makes
// them, Cancel leaves the TM as it is. Without changes to make it lists
// entries only, with Close (the inconsistent translations).

#ifndef TARVENNA_APP_CHANGE_PREVIEW_DLG_H_
#define TARVENNA_APP_CHANGE_PREVIEW_DLG_H_

#include <vector>

#include <wx/dialog.h>

#include "app/entry_table.h"

class CChangePreviewDlg : public wxDialog {
 public:
  // `applicable`: Apply and Cancel; else Close alone.
  CChangePreviewDlg(wxWindow* parent, const wxString& title, const wxString& summary,
                    const std::vector<int>& headings,
                    std::vector<std::vector<wxString>> rows, bool applicable);

  CEntryTable* table() const { return table_; }

 private:
  CEntryTable* table_;
};

#endif  // TARVENNA_APP_CHANGE_PREVIEW_DLG_H_
