/*
 * Helpers that drive real wx/GTK windows from tests on an X display. PumpEvents is the base:
 * PumpUntil loops it against a deadline, the click and key helpers call it so the program reacts
 * before the test reads results, and CaptureScreen runs it before reading pixels. Screen pixels
 * come straight from the X server through a separate Xlib connection. The two Expect classes are
 * handlers for wxTEST_DIALOG: each checks the modal dialog it is handed and returns the answer
 * that ends it.
 */
#include "tests/app/gui/gui_test_support.h"

#include <set>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "tests/app/gui/unexpected_dialog_guard.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

// Xlib last: its macros (Status, None, ...) clash with names in wx headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Five rounds, because handling one event can queue more (a deletion, an idle update); passing
// true to Yield skips it when a yield is already running.
void PumpEvents() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

// done is tested before any pumping, so a condition that already holds returns true at once;
// seconds 2.0 gives a deadline 2000 ms ahead, and the 5 ms sleep keeps the loop from spinning.
bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const wxLongLong deadline =
      wxGetLocalTimeMillis() + static_cast<long>(seconds * 1000);
  while (!done()) {
    if (wxGetLocalTimeMillis() > deadline) return false;
    PumpEvents();
    wxMilliSleep(5);
  }
  return true;
}

// CallAfter queues the lambda, so it runs inside ShowModal's own event loop, after showing starts;
// dialog and drive are captured by reference and are still alive then, because ShowModal has not
// yet returned.
int RunModalDriven(wxDialog& dialog, const std::function<void()>& drive) {
  AllowModalDialog allow(&dialog);
  dialog.CallAfter([&dialog, &drive] {
    PumpUntil([&dialog] { return dialog.IsShownOnScreen(); });
    drive();
    if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
  });
  return dialog.ShowModal();
}

// The event goes straight to the button's handlers, so no pointer or screen position is involved;
// a missing id fails the test and returns before anything is sent.
void ClickButton(wxWindow* window, int button_id) {
  wxWindow* button = window->FindWindow(button_id);
  ASSERT_NE(nullptr, button) << "no button " << button_id;
  wxCommandEvent click(wxEVT_BUTTON, button_id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
  PumpEvents();
}

// The pointer lands 20 pixels in from the top-level window's corner; if the window is not active
// within 2 seconds, the helper goes on without failing.
void FocusTopLevel(wxWindow* window) {
  auto* top = static_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
  wxUIActionSimulator mouse;
  mouse.MouseMove(top->GetScreenRect().GetPosition() + wxPoint(20, 20));
  PumpUntil([top] { return top->IsActive(); }, 2.0);
  PumpEvents();
}

void TypeKeys(wxWindow* window, const wxString& text) {
  FocusTopLevel(window);
  wxUIActionSimulator keyboard;
  keyboard.Text(text.utf8_str());
  PumpEvents();
}

void PressKey(wxWindow* window, int key_code, int modifiers) {
  FocusTopLevel(window);
  wxUIActionSimulator keyboard;
  keyboard.Char(key_code, modifiers);
  PumpEvents();
}

int FocusedId() {
  wxWindow* focus = wxWindow::FindFocus();
  return focus ? focus->GetId() : wxID_NONE;
}

// About half a second of pumping (20 rounds of 25 ms) before the capture.
wxImage CaptureScreen(wxWindow* window) {
  // Give the X server and GTK time to map and draw the window; nothing
  // tells when the last native control has painted. Nothing is redrawn on
  // purpose: the picture is what the program itself put on the screen.
  wxGetTopLevelParent(window)->Raise();
  for (int i = 0; i < 20; ++i) {
    PumpEvents();
    wxMilliSleep(25);
  }
  return ScreenNow(window);
}

wxImage ScreenNow(wxWindow* window) {
  // The picture is read straight from the X server: wxScreenDC keeps the
  // first picture it took and hands it out again after that.
  const wxRect rect = window->GetScreenRect();
  wxImage picture;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return picture;
  // The rectangle is read from the root window, so the picture is whatever is on screen there,
  // including any window that overlaps.
  XImage* shot = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                           static_cast<unsigned>(rect.width),
                           static_cast<unsigned>(rect.height), AllPlanes,
                           ZPixmap);
  if (shot) {
    picture.Create(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
      for (int x = 0; x < rect.width; ++x) {
        const unsigned long pixel = XGetPixel(shot, x, y);
        // The masks pick out each channel, and the shifts bring red from bits 16 to 23 and green
        // from bits 8 to 15 down to one byte.
        picture.SetRGB(x, y, (pixel & shot->red_mask) >> 16,
                       (pixel & shot->green_mask) >> 8,
                       pixel & shot->blue_mask);
      }
    }
    XDestroyImage(shot);
  }
  XCloseDisplay(display);
  return picture;
}

bool SaveScreenshot(wxWindow* window, const std::string& png_path) {
  const wxImage picture = CaptureScreen(window);
  return picture.IsOk() && picture.SaveFile(png_path, wxBITMAP_TYPE_PNG);
}

bool ShowsWholeText(wxTextCtrl* field) {
  PumpEvents();
  GtkWidget* widget = static_cast<GtkWidget*>(field->GetHandle());
  // A multi-line field's handle is not a GtkEntry, so it gets false here.
  if (!GTK_IS_ENTRY(widget)) return false;
  GdkRectangle area;
  gtk_entry_get_text_area(GTK_ENTRY(widget), &area);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(widget)), &width,
                              &height);
  // Text exactly as wide as the area still counts as fully shown.
  return width <= area.width;
}

int MissingGlyphs(wxWindow* window, const wxString& text) {
  GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
  // The layout takes the widget's own font, so missing glyphs are counted for the font that
  // control uses; the layout is released before returning.
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, text.utf8_str());
  const int missing = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  return missing;
}

bool ShowsVerticalScrollBar(wxTextCtrl* field) {
  PumpEvents();
  GtkWidget* widget = static_cast<GtkWidget*>(field->GetHandle());
  // Only a multi-line field has a scrolled window as its handle; any other gets false.
  if (!GTK_IS_SCROLLED_WINDOW(widget)) return false;
  GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget));
  GtkAllocation allocation;
  gtk_widget_get_allocation(bar, &allocation);
  // An overlay scroll bar is mapped but drawn only while the pointer moves
  // over the text: it is not in sight.
  return bar && gtk_widget_get_mapped(bar) && allocation.width > 1 &&
         !gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(widget));
}

int ColoursInside(const wxImage& picture, int margin) {
  std::set<unsigned long> colours;
  // Example: a 10 by 10 picture with margin 2 checks the inner 6 by 6, 36 pixels; a margin of half
  // the size or more checks none and gives 0.
  for (int y = margin; y < picture.GetHeight() - margin; ++y) {
    for (int x = margin; x < picture.GetWidth() - margin; ++x) {
      // Each pixel is packed into one 24-bit value, so two pixels count as the same colour only
      // when all three channels match.
      colours.insert((static_cast<unsigned long>(picture.GetRed(x, y)) << 16) |
                     (picture.GetGreen(x, y) << 8) | picture.GetBlue(x, y));
    }
  }
  return static_cast<int>(colours.size());
}

ExpectMessageBox::ExpectMessageBox(const wxString& text, long icon, int answer,
                                   wxWindow* owner)
    : text_(text), icon_(icon), answer_(answer), owner_(owner) {
  Describe("message box \"" + text + "\"");
}

int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const {
  EXPECT_EQ(text_, dialog->GetMessage());
  EXPECT_EQ("Tarvenna", dialog->GetTitle());
  // Only the icon bits are compared, so other style bits do not matter, and an icon of 0 expects a
  // box that has none.
  const long icons = wxICON_WARNING | wxICON_INFORMATION | wxICON_ERROR |
                     wxICON_QUESTION;
  EXPECT_EQ(icon_, dialog->GetMessageDialogStyle() & icons)
      << "icon of \"" << text_ << "\"";
  if (owner_) {
    EXPECT_EQ(owner_, dialog->GetParent()) << "owner of \"" << text_ << "\"";
    EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxCENTRE)
        << "\"" << text_ << "\" is not centred on its owner";
  }
  return answer_;
}

ExpectFileDialog::ExpectFileDialog(const wxString& title,
                                   const wxString& wildcard, long mode,
                                   const wxString& path)
    : title_(title), wildcard_(wildcard), mode_(mode), path_(path) {
  Describe("file dialog \"" + title + "\"");
}

int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const {
  EXPECT_EQ(title_, dialog->GetMessage());
  EXPECT_EQ(wildcard_, dialog->GetWildcard());
  EXPECT_EQ(mode_, dialog->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE));
  // An empty path answers Cancel without touching the dialog.
  if (path_.empty()) return wxID_CANCEL;
  dialog->SetPath(path_);
  // GTK's chooser takes the path in once it has read the folder, which it
  // does in the background.
  EXPECT_TRUE(PumpUntil([&] { return dialog->GetPath() == path_; }))
      << "the file dialog did not take " << path_;
  return wxID_OK;
}
