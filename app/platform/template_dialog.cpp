/*
 * Loads a dialog from its template and runs wx's transfers in both directions through
 * DoDataExchange, each time with a new exchange. A failed check returns false, so the dialog stays
 * open.
 */
#include "app/platform/template_dialog.h"

#include <wx/debug.h>

#include "app/platform/resource_templates.h"

CTemplateDialog::CTemplateDialog(wxWindow* parent, int template_id) {
  const bool loaded = LoadDialogTemplate(this, parent, template_id);
  wxASSERT_MSG(loaded, wxString::Format("no dialog template %d", template_id));
  (void)loaded;
}

bool CTemplateDialog::TransferDataToWindow() {
  CDataExchange dx(this, false);
  DoDataExchange(dx);
  return !dx.Failed();
}

bool CTemplateDialog::TransferDataFromWindow() {
  CDataExchange dx(this, true);
  DoDataExchange(dx);
  return !dx.Failed();
}

// The base has no fields, so both of its transfers succeed.
void CTemplateDialog::DoDataExchange(CDataExchange&) {}
