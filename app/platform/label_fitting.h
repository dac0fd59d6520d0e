// FitLabels: the labels of a template, fitted to their text.
//
// A label of several words wraps at word boundaries to the width its
// template gave it, as the templates' texts were written for (wx would let
// it run on in one line past its box). A label's text is measured in the
// font the system gives it, which may be wider than the one its template
// was laid out for (Wine's stand-in for Windows' dialog font is): a label
// that would be cut off grows into the free room beside it, to the right
// first, then to the left; a wrapped one grows downwards, or where there is
// no room below, wraps wider into the room to its right; never over another
// control or the frame of a box around it. One with no such room stays as
// it is.

#ifndef TARVENNA_APP_PLATFORM_LABEL_FITTING_H_
#define TARVENNA_APP_PLATFORM_LABEL_FITTING_H_

class wxWindow;

// Fits every label among `window`'s children, and theirs.
void FitLabels(wxWindow* window);

#endif  // TARVENNA_APP_PLATFORM_LABEL_FITTING_H_
