/*
 * Loads dialogs, panels, bitmaps and icons from the program's XRC resources, each named by its
 * number in decimal, and fits the labels of every template it loads to their text.
 * LoadProgramResources registers the PNG handler, wx's XRC handlers and the program's resources,
 * once however often it is called.
 */
#include "app/platform/resource_templates.h"

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include "app/platform/label_fitting.h"
#include "res/resource_tables.h"

namespace {

wxString ResourceName(int id) { return wxString::Format("%d", id); }

}  // namespace

void LoadProgramResources() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // Adds the PNG handler only when none is registered yet.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
    wxImage::AddHandler(new wxPNGHandler);
  }
  wxXmlResource::Get()->InitAllHandlers();
  InitTarvennaXmlResources();
}

bool LoadDialogTemplate(wxDialog* dialog, wxWindow* parent, int template_id) {
  if (!wxXmlResource::Get()->LoadDialog(dialog, parent,
                                        ResourceName(template_id))) {
    return false;
  }
  // Runs once the template's controls exist with their sizes; a failed load has returned before.
  FitLabels(dialog);
  return true;
}

bool LoadFormTemplate(wxPanel* panel, wxWindow* parent, int template_id) {
  if (!wxXmlResource::Get()->LoadPanel(panel, parent,
                                       ResourceName(template_id))) {
    return false;
  }
  FitLabels(panel);
  return true;
}

wxBitmap LoadBitmapResource(int id) {
  return wxXmlResource::Get()->LoadBitmap(ResourceName(id));
}

wxIcon LoadIconResource(int id) {
  return wxXmlResource::Get()->LoadIcon(ResourceName(id));
}
