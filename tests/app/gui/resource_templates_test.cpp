// The dialog templates as laid out on screen: each dialog's client area has
// its template's size, every control lies inside it, no two controls that
// take the focus overlap, and Tab visits the fields in the intended order.

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statbmp.h>

#include "app/about_box.h"
#include "app/add_entry_dlg.h"
#include "app/new_tm_dlg.h"
#include "app/platform/label_fitting.h"
#include "app/platform/resource_templates.h"
#include "res/resource_ids.h"
#include "tests/app/gui/gui_test_support.h"
#include "tests/app/gui/program_fixture.h"

namespace {

// The controls of a template, in creation (and so Tab) order, and the
// window that holds them.
std::vector<wxWindow*> Controls(wxWindow* client) {
  std::vector<wxWindow*> controls;
  for (wxWindow* child : client->GetChildren()) controls.push_back(child);
  return controls;
}

bool TakesFocus(wxWindow* control) {
  return control->AcceptsFocus() && !dynamic_cast<wxStaticText*>(control) &&
         !dynamic_cast<wxStaticBox*>(control) &&
         !dynamic_cast<wxStaticBitmap*>(control);
}

void ExpectSoundLayout(wxWindow* client, const wxSize& template_dlu,
                       const std::vector<int>& tab_order) {
  const wxSize size = client->ConvertDialogToPixels(template_dlu);
  EXPECT_EQ(size, client->GetClientSize());
  const wxRect area(wxPoint(0, 0), size);
  std::vector<int> focus_order;
  std::vector<wxWindow*> focusable;
  for (wxWindow* control : Controls(client)) {
    EXPECT_TRUE(area.Contains(control->GetRect()))
        << "control " << control->GetId() << " sticks out";
    if (!TakesFocus(control)) continue;
    focus_order.push_back(control->GetId());
    for (wxWindow* other : focusable) {
      EXPECT_FALSE(control->GetRect().Intersects(other->GetRect()))
          << control->GetId() << " overlaps " << other->GetId();
    }
    focusable.push_back(control);
  }
  EXPECT_EQ(tab_order, focus_order);
}

// The panel that holds a dialog's controls.
wxWindow* ClientOf(wxDialog& dialog) { return dialog.GetChildren().front(); }

TEST_F(StartedProgramTest, NewTmTemplateIsLaidOutSoundly) {
  CNewTmDlg dialog;
  ExpectSoundLayout(ClientOf(dialog), wxSize(270, 182),
                    {IDC_SOURCE_LOCALE, IDC_TARGET_LOCALE, IDC_ENCODING, IDC_TM_PATH,
                     IDC_BROWSE, wxID_OK, wxID_CANCEL});
}

TEST_F(StartedProgramTest, AddTemplateIsLaidOutSoundly) {
  CAddEntryDlg dialog("windows-1252");
  ExpectSoundLayout(ClientOf(dialog), wxSize(272, 174),
                    {IDC_SOURCE, IDC_TARGET, IDC_ID, IDC_TYPE, IDC_X, IDC_Y,
                     IDC_CX, IDC_CY, wxID_OK, wxID_CANCEL});
}

TEST_F(StartedProgramTest, AboutTemplateIsLaidOutSoundly) {
  CAboutBox dialog;
  ExpectSoundLayout(ClientOf(dialog), wxSize(210, 95), {wxID_OK});
}

// The query form as the view lays it out in the main window; the threshold's
// arrows take no focus, and sit inside their field's former end.
TEST_F(StartedProgramTest, QueryFormIsLaidOutSoundly) {
  wxWindow* form = Frame()->FindWindow(IDC_QUERY_TEXT)->GetParent();
  ExpectSoundLayout(form, wxSize(kQueryFormWidthDlu, kQueryFormHeightDlu),
                    {IDC_QUERY_TEXT, IDC_QUERY, IDC_THRESHOLD, IDC_CONCORDANCE,
                     IDC_IN_TARGETS, IDC_SOURCE_KEY, IDC_SOURCE, IDC_TARGET, IDC_RESULTS});
  const wxRect arrows = form->FindWindow(IDC_THRESHOLD_SPIN)->GetRect();
  const wxRect field = form->FindWindow(IDC_THRESHOLD)->GetRect();
  EXPECT_EQ(field.GetRight() + 1, arrows.x);
  EXPECT_EQ(field.y, arrows.y);
  EXPECT_EQ(form->ConvertDialogToPixels(wxSize(29, 0)).x, field.width + arrows.width);
}

// A label whose text the system's font makes wider than its template
// allows grows into the free room beside it (right, else left) or below
// it, and never over another control or out of a box around it.
TEST_F(StartedProgramTest, ALabelTooSmallForItsTextGrowsIntoFreeRoom) {
  struct Case {
    const char* name;
    wxRect label;
    std::vector<wxRect> others;
    bool fits;  // whether it shows its whole text afterwards
  };
  wxPanel panel(Frame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
  const int w = panel.GetTextExtent("Threshold:").x;
  const int h = panel.GetCharHeight() + 2;
  const Case cases[] = {
      {"room to the right", {100, 10, w / 2, h}, {}, true},
      {"a field to the right, room to the left",
       {150, 10, w / 2, h},
       {{150 + w / 2 + 2, 10, 60, h}},
       true},
      {"fields on both sides", {150, 10, w / 2, h}, {{140, 10, 8, h}, {150 + w / 2 + 2, 10, 60, h}},
       false},
      {"inside a box ending at its edge", {20, 10, w / 2, h}, {{10, 0, w / 2 + 16, 40}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel.DestroyChildren();
    auto* label = new wxStaticText(&panel, wxID_ANY, "Threshold:", c.label.GetPosition(),
                                   c.label.GetSize(), wxST_NO_AUTORESIZE);
    std::vector<wxWindow*> others;
    for (const wxRect& r : c.others) {
      others.push_back(r.height > 30 ? static_cast<wxWindow*>(new wxStaticBox(
                                           &panel, wxID_ANY, "", r.GetPosition(), r.GetSize()))
                                     : new wxButton(&panel, wxID_ANY, "", r.GetPosition(),
                                                    r.GetSize()));
    }
    FitLabels(&panel);
    EXPECT_EQ(c.fits, label->GetSize().x >= label->GetBestSize().x) << label->GetSize().x;
    for (wxWindow* other : others) {
      if (dynamic_cast<wxStaticBox*>(other)) {
        EXPECT_TRUE(other->GetRect().Contains(label->GetRect()));
      } else {
        EXPECT_FALSE(other->GetRect().Intersects(label->GetRect()));
      }
    }
  }

  // A text of several words wraps to its width and grows downwards while
  // nothing is below it; in a box with no room below, it wraps wider.
  const wxString words = "Use the ISO codes of language and country";
  for (const bool boxed : {false, true}) {
    SCOPED_TRACE(boxed ? "in a box" : "free");
    panel.DestroyChildren();
    auto* wrapped = new wxStaticText(&panel, wxID_ANY, words, wxPoint(10, 10),
                                     wxSize(w * 2, 2 * h), wxST_NO_AUTORESIZE);
    if (boxed) new wxStaticBox(&panel, wxID_ANY, "", wxPoint(2, 0), wxSize(390, 2 * h + 18));
    FitLabels(&panel);
    EXPECT_GE(wrapped->GetSize().y, wrapped->GetBestSize().y);
    EXPECT_GE(wrapped->GetSize().x, wrapped->GetBestSize().x) << wrapped->GetLabel();
    EXPECT_TRUE(wrapped->GetLabel().Contains("\n") || wrapped->GetSize().x >= 300);
  }
}

}  // namespace
