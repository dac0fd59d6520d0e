// The look of a few of the program's fields where wx cannot ask GTK for it.
//
// GTK's theme pads a one-line field with as much blank as a character takes
// on each side, which cuts the last character off "100" or "-999" in a
// narrow field of the dialog templates; it wants a scroll bar taller than a
// two-line pane, so that a pane's bar was either hidden or squeezed (with a
// Gtk-CRITICAL); and it leaves a scrolled list of wx's own without the frame
// the text fields have. On Windows, whose controls look right already,
// these do nothing.

#ifndef TARVENNA_APP_PLATFORM_WIDGET_LOOK_H_
#define TARVENNA_APP_PLATFORM_WIDGET_LOOK_H_

class wxTextCtrl;
class wxWindow;

// Lets a narrow one-line field show as many characters as its width holds.
void MakeNarrowField(wxTextCtrl* field);

// Gives a low multi-line pane a vertical scroll bar that is always in sight
// when its text is longer than the pane, and small enough for the pane.
void MakeLowPane(wxTextCtrl* pane);

// Frames a scrolled window of wx's own as the text fields are framed.
void FrameLikeTextFields(wxWindow* window);

#endif  // TARVENNA_APP_PLATFORM_WIDGET_LOOK_H_
