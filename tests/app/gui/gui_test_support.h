// Helpers for driving the program's real windows in tests: running the
// event loop, answering modal dialogs, typing and clicking, and taking
// screenshots.

#ifndef TARVENNA_TESTS_APP_GUI_GUI_TEST_SUPPORT_H_
#define TARVENNA_TESTS_APP_GUI_GUI_TEST_SUPPORT_H_

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

class wxTextCtrl;
class wxWindow;

// Lets the windows process what is pending: events, idle time, deletions.
void PumpEvents();

// Pumps events until `done` holds, for at most `seconds`.
bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0);

// Runs `dialog` modally, really shown, while `drive` acts on it from inside
// its event loop. A dialog that `drive` leaves open is cancelled. Returns
// what ShowModal returned.
int RunModalDriven(wxDialog& dialog, const std::function<void()>& drive);

// Clicks a button of `window` (by id) as the user would.
void ClickButton(wxWindow* window, int button_id);

// Types `text` with the keyboard into whichever window has the focus, after
// moving the mouse over `window` so that it receives the keys.
void TypeKeys(wxWindow* window, const wxString& text);
void PressKey(wxWindow* window, int key_code, int modifiers = wxMOD_NONE);

// Moves the mouse pointer over `window` and waits until it has the keyboard.
void FocusTopLevel(wxWindow* window);

// The id of the window that has the keyboard focus, or wxID_NONE.
int FocusedId();

// What `window` shows on screen, read from the X server once it has drawn.
wxImage CaptureScreen(wxWindow* window);
// What `window` shows on screen at this moment, whatever the program has
// or has not drawn yet: for looking at the window while the program works,
// without running its events.
wxImage ScreenNow(wxWindow* window);

// Saves what `window` shows on screen as a PNG file.
bool SaveScreenshot(wxWindow* window, const std::string& png_path);

// Whether a one-line field shows its whole text: the text as laid out is
// no wider than the area GTK gives it inside its frame and padding.
bool ShowsWholeText(wxTextCtrl* field);

// How many characters of `text` no font has a glyph for, drawn with the
// font of `window`: each would show as a box instead of itself.
int MissingGlyphs(wxWindow* window, const wxString& text);

// Whether a multi-line field shows a vertical scroll bar.
bool ShowsVerticalScrollBar(wxTextCtrl* field);

// How many colours a picture shows inside a margin of `margin` pixels: 1
// for a blank area.
int ColoursInside(const wxImage& picture, int margin);

// Expects a message box with this text and icon, titled with the program's
// name, and answers it with `answer`. With `owner`, the box must belong to
// that window (a dialog whose input it is about) and be centred on it.
class ExpectMessageBox
    : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
 public:
  ExpectMessageBox(const wxString& text, long icon, int answer = wxID_OK,
                   wxWindow* owner = nullptr);

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override;

 private:
  wxString text_;
  long icon_;
  int answer_;
  wxWindow* owner_;
};

// Expects a file dialog with this title, filter and mode (wxFD_OPEN or
// wxFD_SAVE), and answers it with `path` and OK, or with Cancel when `path`
// is empty.
class ExpectFileDialog
    : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
 public:
  ExpectFileDialog(const wxString& title, const wxString& wildcard,
                   long mode, const wxString& path);

 protected:
  int OnInvoked(wxFileDialog* dialog) const override;

 private:
  wxString title_;
  wxString wildcard_;
  long mode_;
  wxString path_;
};

#endif  // TARVENNA_TESTS_APP_GUI_GUI_TEST_SUPPORT_H_
