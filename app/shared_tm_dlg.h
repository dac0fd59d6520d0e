// The connection to a shared TM, asked for in its parts: the server, its
// port, the database, the user, the TM's name and any other of
// PostgreSQL's settings. The address they make is shown as it is filled
// in, so that it can be given to the command-line tool too. There is no
// password field: the program keeps none (PostgreSQL's password and
// service files give one). After OK, m_address is the address to open.

#ifndef TARVENNA_APP_SHARED_TM_DLG_H_
#define TARVENNA_APP_SHARED_TM_DLG_H_

#include <wx/dialog.h>

class wxTextCtrl;

class CSharedTmDlg : public wxDialog {
 public:
  // `address`: the one to start from (the last shared TM opened), or empty.
  CSharedTmDlg(wxWindow* parent, const wxString& address);

  bool TransferDataFromWindow() override;

  wxString m_address;

 private:
  wxTextCtrl* AddField(int label, int id, const wxString& value, int hint = 0);
  wxString Composed() const;
  void ShowAddress();

  class wxFlexGridSizer* fields_ = nullptr;
  wxTextCtrl* server_ = nullptr;
  wxTextCtrl* port_ = nullptr;
  wxTextCtrl* database_ = nullptr;
  wxTextCtrl* user_ = nullptr;
  wxTextCtrl* tmName_ = nullptr;
  wxTextCtrl* options_ = nullptr;
  wxTextCtrl* address_ = nullptr;
};

#endif  // TARVENNA_APP_SHARED_TM_DLG_H_
