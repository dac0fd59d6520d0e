/*
 * Builds the Add dialog from its template and moves its fields between the controls and the public
 * members. The four texts pass through the TM's encoding, and the four coordinates are read as
 * integers held to a range. The multi-line source and target fields are given their own Enter
 * handling.
 */
#include "app/add_entry_dlg.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include "app/platform/widget_look.h"
#include "res/resource_ids.h"

namespace {

// Every coordinate field must fall within this range; the default of -1, meaning none, lies inside
// it.
constexpr int kMinCoordinate = -999;
constexpr int kMaxCoordinate = 9999;

}  // namespace

CAddEntryDlg::CAddEntryDlg(const std::string& encodingName, wxWindow* parent)
    : CTemplateDialog(parent, IDD_ADD_ENTRY), tm_text_(encodingName) {
  for (int id : {IDC_SOURCE, IDC_TARGET}) {
    if (wxWindow* edit = FindWindow(id)) {
      edit->Bind(wxEVT_KEY_DOWN, &CAddEntryDlg::OnTextKeyDown, this);
    }
  }
  // A coordinate control that is missing from the template, or is not a text control, gives null
  // from the cast and is skipped.
  for (int id : {IDC_X, IDC_Y, IDC_CX, IDC_CY}) {
    if (auto* field = dynamic_cast<wxTextCtrl*>(FindWindow(id))) {
      MakeNarrowField(field);
    }
  }
}

void CAddEntryDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(IDC_SOURCE, m_source, tm_text_);
  dx.Text(IDC_TARGET, m_target, tm_text_);
  dx.Text(IDC_ID, m_id, tm_text_);
  dx.Text(IDC_TYPE, m_type, tm_text_);
  struct Coordinate {
    int control;
    int& value;
  };
  for (Coordinate field : {Coordinate{IDC_X, m_x}, Coordinate{IDC_Y, m_y},
                           Coordinate{IDC_CX, m_cx}, Coordinate{IDC_CY, m_cy}}) {
    dx.Int(field.control, field.value);
    dx.MinMaxInt(field.value, kMinCoordinate, kMaxCoordinate);
  }
}

// The source and target hold several lines, yet Enter presses OK as in every
// other field of the dialog; Ctrl+Enter starts a new line.
void CAddEntryDlg::OnTextKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
    event.Skip();
    return;
  }
  // Only Ctrl with no other modifier inserts a line; Ctrl+Shift+Enter falls through to the final
  // Skip and keeps the control's own handling.
  if (event.GetModifiers() == wxMOD_CONTROL) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject())) {
      edit->WriteText("\n");
    }
    return;
  }
  if (event.GetModifiers() == wxMOD_NONE) {
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(FindWindow(wxID_OK));
    ProcessWindowEvent(ok);
    return;
  }
  event.Skip();
}
