// A read-only text pane that shows a text with marked stretches: what a
// hit's text has that the query lacks (struck through), what the query has
// that the hit lacks (underlined), and numbers adapted to the query (bold).
// Each mark has a style besides its colour, so that it reads without
// colour too; the colours are chosen against the pane's own background,
// dark on a light theme and light on a dark one.

#ifndef TARVENNA_APP_PLATFORM_MARKED_PANE_H_
#define TARVENNA_APP_PLATFORM_MARKED_PANE_H_

#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

class wxTextCtrl;

enum class PaneMark { kNone, kLacking, kInserted, kAdapted };

struct PaneStretch {
  wxString text;
  PaneMark mark = PaneMark::kNone;
};

// Replaces what `pane` shows by the stretches, one after the other, each
// in its mark's style. The pane must be multi-line (rich on Windows).
void ShowMarkedText(wxTextCtrl* pane, const std::vector<PaneStretch>& stretches);

// The colour of `mark`'s text on `background`.
wxColour MarkColour(PaneMark mark, const wxColour& background);

// WCAG's contrast ratio of two colours, 1 to 21.
double ContrastRatio(const wxColour& a, const wxColour& b);

#endif  // TARVENNA_APP_PLATFORM_MARKED_PANE_H_
