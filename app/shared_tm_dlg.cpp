/*
 * Builds the shared-TM dialog from the parts of a starting address, one labelled text field per
 * part in a two-column grid. A read-only box below the fields shows the address those parts
 * compose. Every edit to a field recomposes it, so the box follows the typing. On OK, the TM name
 * must not be blank, and m_address receives the composed address.
 */
#include "app/shared_tm_dlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/platform/message_box.h"
#include "app/platform/resource_strings.h"
#include "res/resource_ids.h"
#include "shared_tm/shared_tm_address.h"

CSharedTmDlg::CSharedTmDlg(wxWindow* parent, const wxString& address)
    : wxDialog(parent, wxID_ANY, LoadResourceString(IDS_OPEN_SHARED_TITLE)) {
  SharedTmAddressParts parts;
  SplitSharedTmAddress(address.utf8_string(), &parts);
  // The grid has a label column and a control column. Column 1 grows, so the fields widen with the
  // dialog.
  fields_ = new wxFlexGridSizer(2, wxSize(FromDIP(8), FromDIP(6)));
  fields_->AddGrowableCol(1);
  server_ = AddField(IDS_SHARED_SERVER, IDC_SHARED_SERVER, wxString::FromUTF8(parts.server),
                     IDS_SHARED_SERVER_HINT);
  port_ = AddField(IDS_SHARED_PORT, IDC_SHARED_PORT, wxString::FromUTF8(parts.port),
                   IDS_SHARED_PORT_HINT);
  database_ = AddField(IDS_SHARED_DATABASE, IDC_SHARED_DATABASE,
                       wxString::FromUTF8(parts.database));
  user_ = AddField(IDS_SHARED_USER, IDC_SHARED_USER, wxString::FromUTF8(parts.user));
  tmName_ = AddField(IDS_SHARED_TM_NAME, IDC_SHARED_TM_NAME, wxString::FromUTF8(parts.tmName));
  options_ = AddField(IDS_SHARED_OPTIONS, IDC_SHARED_OPTIONS, wxString::FromUTF8(parts.options),
                      IDS_SHARED_OPTIONS_HINT);
  fields_->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(IDS_SHARED_ADDRESS)));
  // Read-only, but it can be selected and copied, for the command-line
  // tool or a colleague.
  address_ = new wxTextCtrl(this, IDC_SHARED_ADDRESS, wxEmptyString, wxDefaultPosition,
                            wxSize(FromDIP(240), -1), wxTE_READONLY);
  fields_->Add(address_, wxSizerFlags().Expand());

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(fields_, wxSizerFlags().Expand().Border());
  column->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(IDS_OPEN_SHARED_PROMPT)),
              wxSizerFlags().Border(wxLEFT | wxRIGHT));
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
  // The fields got their starting text before any handler was bound, which raised no text event.
  // This call fills the address box once.
  ShowAddress();
  SetSizerAndFit(column);
  CentreOnParent();
  (parts.server.empty() && parts.tmName.empty() ? server_ : tmName_)->SetFocus();
}

wxTextCtrl* CSharedTmDlg::AddField(int label, int id, const wxString& value, int hint) {
  fields_->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(label)),
               wxSizerFlags().CentreVertical());
  auto* field = new wxTextCtrl(this, id, value, wxDefaultPosition, wxSize(FromDIP(240), -1));
  if (hint) field->SetHint(LoadResourceString(hint));
  // Any edit in any field recomposes and redisplays the whole address.
  field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ShowAddress(); });
  fields_->Add(field, wxSizerFlags().Expand());
  return field;
}

wxString CSharedTmDlg::Composed() const {
  SharedTmAddressParts parts;
  // Every part is trimmed at both ends before composing, so stray spaces reach neither the shown
  // address nor the one opened.
  parts.server = server_->GetValue().Strip(wxString::both).utf8_string();
  parts.port = port_->GetValue().Strip(wxString::both).utf8_string();
  parts.database = database_->GetValue().Strip(wxString::both).utf8_string();
  parts.user = user_->GetValue().Strip(wxString::both).utf8_string();
  parts.tmName = tmName_->GetValue().Strip(wxString::both).utf8_string();
  parts.options = options_->GetValue().Strip(wxString::both).utf8_string();
  return wxString::FromUTF8(ComposeSharedTmAddress(parts));
}

// A control made before the address label reports its first text while
// the label is still missing.
void CSharedTmDlg::ShowAddress() {
  if (!address_) return;
  // The box shows DisplayAddress's form of the address. ChangeValue sets it without sending a text
  // event.
  address_->ChangeValue(wxString::FromUTF8(DisplayAddress(Composed().utf8_string())));
}

bool CSharedTmDlg::TransferDataFromWindow() {
  // A blank TM name returns false, which keeps the dialog open after OK, and puts the focus on the
  // field that needs filling.
  if (tmName_->GetValue().Strip(wxString::both).empty()) {
    AppMessageBox(IDS_SHARED_NO_TM_NAME, wxOK | wxICON_WARNING, this);
    tmName_->SetFocus();
    return false;
  }
  // m_address takes the composed address itself, not the DisplayAddress form shown in the box.
  m_address = Composed();
  return true;
}
