/*
 * Lays out the clean-up preview: a summary line over a virtual table of the given rows, then
 * either Apply and Cancel or a lone Close, sized to fit and centred on the parent. Apply returns
 * wxID_OK, while Close and Cancel both use wxID_CANCEL. A caller that tests for OK therefore
 * treats Close the same as Cancel.
 */
#include "app/change_preview_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>

#include "app/platform/resource_strings.h"
#include "res/resource_ids.h"

namespace {

// The table's least size is given in dialog units and converted to pixels, so it follows the
// dialog's font.
constexpr int kWidthDlu = 420;
constexpr int kHeightDlu = 220;

}  // namespace

CChangePreviewDlg::CChangePreviewDlg(wxWindow* parent, const wxString& title,
                                     const wxString& summary, const std::vector<int>& headings,
                                     std::vector<std::vector<wxString>> rows, bool applicable)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_STATIC, summary), wxSizerFlags().Border());
  table_ = new CEntryTable(this, wxID_ANY, headings);
  table_->SetMinSize(ConvertDialogToPixels(wxSize(kWidthDlu, kHeightDlu)));
  table_->SetRows(std::move(rows));
  column->Add(table_, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));
  auto* buttons = new wxStdDialogButtonSizer;
  if (applicable) {
    buttons->AddButton(new wxButton(this, wxID_OK, LoadResourceString(IDS_APPLY)));
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
  } else {
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxGetStockLabel(wxID_CLOSE)));
  }
  buttons->Realize();
  column->Add(buttons, wxSizerFlags().Expand().Border());
  SetSizerAndFit(column);
  CentreOnParent();
}
