// Narrow one-line fields (a threshold, a coordinate) hold a few characters
// in the room the dialog templates give them. GTK's theme pads a field with
// as much blank space as a character takes on each side, which cuts off the
// last character of "100" or "-999"; such fields get a thin padding instead.

#ifndef TARVENNA_APP_PLATFORM_NARROW_FIELD_H_
#define TARVENNA_APP_PLATFORM_NARROW_FIELD_H_

class wxTextCtrl;

// Lets `field` show as many characters as its width holds. Nothing to do
// where the system's fields have thin margins already (Windows).
void MakeNarrowField(wxTextCtrl* field);

#endif  // TARVENNA_APP_PLATFORM_NARROW_FIELD_H_
