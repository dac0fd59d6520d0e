/*
 * Builds the Replace dialog in code: a two-column grid with the labelled find and replace fields,
 * a radio box for where to replace, then check boxes for regular expression and match case, above
 * OK and Cancel. Nothing is checked on OK: TransferDataFromWindow copies every control into the
 * public fields, which start empty, at Where::kTargets and false.
 */
#include "app/replace_dlg.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/platform/resource_strings.h"
#include "res/resource_ids.h"

namespace {

// The width is in dialog units and is converted to pixels below, so the fields scale with the
// dialog's font.
constexpr int kFieldWidthDlu = 200;

}  // namespace

CReplaceDlg::CReplaceDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, LoadResourceString(IDS_COMMAND_REPLACE)) {
  auto* grid = new wxFlexGridSizer(2, wxSize(6, 6));
  // Only the field column grows, so a wider dialog widens the fields while the labels keep their
  // width.
  grid->AddGrowableCol(1);
  const wxSize field = ConvertDialogToPixels(wxSize(kFieldWidthDlu, -1));
  grid->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(IDS_REPLACE_FIND)),
            wxSizerFlags().CentreVertical());
  find_ = new wxTextCtrl(this, IDC_REPLACE_FIND, wxEmptyString, wxDefaultPosition, field);
  grid->Add(find_, wxSizerFlags().Expand());
  grid->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(IDS_REPLACE_WITH)),
            wxSizerFlags().CentreVertical());
  replacement_ = new wxTextCtrl(this, IDC_REPLACE_WITH, wxEmptyString, wxDefaultPosition, field);
  grid->Add(replacement_, wxSizerFlags().Expand());

  // The order of these choices must match the order of Where, because TransferDataFromWindow casts
  // the selected index to it.
  const wxString places[] = {LoadResourceString(IDS_REPLACE_IN_TARGETS),
                             LoadResourceString(IDS_REPLACE_IN_SOURCES),
                             LoadResourceString(IDS_REPLACE_IN_BOTH)};
  where_ = new wxRadioBox(this, IDC_REPLACE_IN, LoadResourceString(IDS_REPLACE_IN),
                          wxDefaultPosition, wxDefaultSize, 3, places, 3, wxRA_SPECIFY_COLS);
  regex_ = new wxCheckBox(this, IDC_REPLACE_REGEX, LoadResourceString(IDS_FIND_REGEX));
  match_case_ = new wxCheckBox(this, IDC_REPLACE_MATCH_CASE, LoadResourceString(IDS_FIND_MATCH_CASE));

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, wxSizerFlags().Expand().Border());
  column->Add(where_, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
  auto* options = new wxBoxSizer(wxHORIZONTAL);
  options->Add(regex_, wxSizerFlags().Border(wxRIGHT));
  options->Add(match_case_);
  column->Add(options, wxSizerFlags().Border());
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
  SetSizerAndFit(column);
  CentreOnParent();
  find_->SetFocus();
}

bool CReplaceDlg::TransferDataFromWindow() {
  m_find = find_->GetValue();
  m_replacement = replacement_->GetValue();
  // Selection 2 becomes Where::kBoth; this relies on the order of places above.
  m_where = static_cast<Where>(where_->GetSelection());
  m_regex = regex_->GetValue();
  m_matchCase = match_case_->GetValue();
  return true;
}
