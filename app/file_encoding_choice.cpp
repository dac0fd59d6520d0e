/*
 * Adds a labelled encoding choice to a file dialog. When the dialog is accepted, it maps the
 * chosen position to an encoding in kChoices.
 */
#include "app/file_encoding_choice.h"

#include <iterator>
#include <vector>

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

#include "app/platform/resource_strings.h"
#include "res/resource_ids.h"

void CFileEncodingChoice::AddCustomControls(wxFileDialogCustomize& customizer) {
  customizer.AddStaticText(LoadResourceString(IDS_FILE_ENCODING_LABEL));
  const wxArrayString names =
      wxStringTokenize(LoadResourceString(IDS_FILE_ENCODING_CHOICES), "\n");
  std::vector<wxString> items(names.begin(), names.end());
  choice_ = customizer.AddChoice(items.size(), items.data());
  choice_->SetSelection(0);
}

void CFileEncodingChoice::TransferDataFromCustomControls() {
  const int selected = choice_ ? choice_->GetSelection() : 0;
  // With no choice control, no selection (-1), or a position past kChoices, the encoding falls
  // back to automatic detection.
  chosen_ = selected >= 0 && selected < static_cast<int>(std::size(kChoices))
                ? kChoices[selected]
                : TextFileEncoding::kDetect;
}
