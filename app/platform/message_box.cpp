#include "app/platform/message_box.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/platform/resource_strings.h"

int AppMessageBox(const wxString& text, long style, wxWindow* owner) {
  // A box shown in the middle of a long operation waits for the user, who
  // should see the usual pointer over it. Windows shows it over a message
  // box of its own accord (and wxMSW lacks what wx's suspender calls).
#ifndef __WXMSW__
  wxBusyCursorSuspender pointer;
#endif
  wxWindow* parent = owner ? owner : wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxMessageDialog box(parent, text, LoadResourceString(IDS_APP_TITLE),
                      style | wxCENTRE);
  return box.ShowModal();
}

int AppMessageBox(int string_id, long style, wxWindow* owner) {
  return AppMessageBox(LoadResourceString(string_id), style, owner);
}
