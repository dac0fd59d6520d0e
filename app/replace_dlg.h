// The Replace dialog of the Find window: what to replace, by what, in the
// targets, the sources or both, as a text or a regular expression. After
// OK the caller reads the fields; the changes are shown before they are
// made.

#ifndef TARVENNA_APP_REPLACE_DLG_H_
#define TARVENNA_APP_REPLACE_DLG_H_

#include <wx/dialog.h>

class wxCheckBox;
class wxRadioBox;
class wxTextCtrl;

class CReplaceDlg : public wxDialog {
 public:
  explicit CReplaceDlg(wxWindow* parent);

  bool TransferDataFromWindow() override;

  wxString m_find;
  wxString m_replacement;
  enum class Where { kTargets, kSources, kBoth } m_where = Where::kTargets;
  bool m_regex = false;
  bool m_matchCase = false;

 private:
  wxTextCtrl* find_;
  wxTextCtrl* replacement_;
  wxRadioBox* where_;
  wxCheckBox* regex_;
  wxCheckBox* match_case_;
};

#endif  // TARVENNA_APP_REPLACE_DLG_H_
