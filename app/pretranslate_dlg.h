// The options of a pre-translation: the score a hit needs to fill a unit,
// exact matches only, whether translations already there are replaced,
// and whether 100 % hits are marked for review too. After OK the caller
// reads the fields.

#ifndef TARVENNA_APP_PRETRANSLATE_DLG_H_
#define TARVENNA_APP_PRETRANSLATE_DLG_H_

#include <wx/dialog.h>

class wxCheckBox;
class wxSpinCtrl;

class CPretranslateDlg : public wxDialog {
 public:
  CPretranslateDlg(wxWindow* parent, int threshold);

  bool TransferDataFromWindow() override;

  int m_threshold;
  bool m_exactOnly = false;
  bool m_overwrite = false;
  bool m_reviewExact = false;

 private:
  wxSpinCtrl* threshold_;
  wxCheckBox* exact_;
  wxCheckBox* overwrite_;
  wxCheckBox* review_;
};

#endif  // TARVENNA_APP_PRETRANSLATE_DLG_H_
