/*
 * Builds the pre-translation options dialog in code: a threshold spin field limited to 1–100 and
 * set to the caller's value, three check boxes below it, then OK and Cancel. The public fields
 * keep their initial values until OK, when TransferDataFromWindow copies all four of them from the
 * controls. The check boxes start cleared, since nothing sets them from the fields.
 */
#include "app/pretranslate_dlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "app/platform/resource_strings.h"
#include "res/resource_ids.h"

CPretranslateDlg::CPretranslateDlg(wxWindow* parent, int threshold)
    : wxDialog(parent, wxID_ANY, LoadResourceString(IDS_PRETRANSLATE_TITLE)),
      m_threshold(threshold) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(IDS_PRETRANSLATE_THRESHOLD)),
           wxSizerFlags().CentreVertical().Border(wxRIGHT));
  threshold_ = new wxSpinCtrl(this, IDC_PRETRANSLATE_THRESHOLD, wxEmptyString, wxDefaultPosition,
                              wxDefaultSize, wxSP_ARROW_KEYS, 1, 100, threshold);
  row->Add(threshold_);
  exact_ = new wxCheckBox(this, IDC_PRETRANSLATE_EXACT, LoadResourceString(IDS_PRETRANSLATE_EXACT));
  overwrite_ = new wxCheckBox(this, IDC_PRETRANSLATE_OVERWRITE,
                              LoadResourceString(IDS_PRETRANSLATE_OVERWRITE));
  review_ =
      new wxCheckBox(this, IDC_PRETRANSLATE_REVIEW, LoadResourceString(IDS_PRETRANSLATE_REVIEW));

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, wxSizerFlags().Border());
  // Each box is padded on the left, the right and below only, because the border of the row above
  // already gives the space over the first one.
  for (wxCheckBox* option : {exact_, overwrite_, review_}) {
    column->Add(option, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM));
  }
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
  SetSizerAndFit(column);
  CentreOnParent();
  threshold_->SetFocus();
}

bool CPretranslateDlg::TransferDataFromWindow() {
  m_threshold = threshold_->GetValue();
  m_exactOnly = exact_->GetValue();
  m_overwrite = overwrite_->GetValue();
  m_reviewExact = review_->GetValue();
  // Nothing needs checking here, since the spin control's range already bounds the threshold, so
  // OK always closes the dialog.
  return true;
}
