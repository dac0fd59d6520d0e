// Which way a text reads, and laying it out that way where the system
// does not by itself.
//
// GTK lays every paragraph out in the direction its first strong character
// gives it, and aligns right-to-left ones to the right. Windows' edit
// controls and its plain text drawing take every text as left-to-right
// unless told: an Arabic or Hebrew target came out in the wrong order and
// on the wrong side. The directions come from ICU's bidirectional
// algorithm.

#ifndef TARVENNA_APP_PLATFORM_TEXT_DIRECTION_H_
#define TARVENNA_APP_PLATFORM_TEXT_DIRECTION_H_

#include <wx/string.h>

class wxDC;
class wxTextCtrl;

// Whether the text's first strong character is right-to-left: the
// direction of its paragraph.
bool ReadsRightToLeft(const wxString& text);
// Whether any of the text runs right-to-left.
bool HoldsRightToLeft(const wxString& text);

// Lays the pane's paragraphs out right-to-left and aligned right when its
// text reads right-to-left, left-to-right otherwise (Windows; elsewhere
// the system does so itself).
void LayOutPaneInItsDirection(wxTextCtrl* pane);

// Draws one line of text at (x, y) in the direction it reads.
void DrawTextInItsDirection(wxDC& dc, const wxString& text, int x, int y);

#endif  // TARVENNA_APP_PLATFORM_TEXT_DIRECTION_H_
