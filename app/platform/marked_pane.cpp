#include "app/platform/marked_pane.h"

#include <algorithm>
#include <cmath>

#include <wx/settings.h>
#include <wx/textctrl.h>

#include "app/platform/text_direction.h"

namespace {

double Channel(unsigned char value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const wxColour& colour) {
  return 0.2126 * Channel(colour.Red()) + 0.7152 * Channel(colour.Green()) +
         0.0722 * Channel(colour.Blue());
}

bool IsDark(const wxColour& background) { return Luminance(background) < 0.5; }

wxTextAttr MarkStyle(PaneMark mark, const wxTextCtrl& pane) {
  const wxColour background = pane.GetBackgroundColour().IsOk()
                                  ? pane.GetBackgroundColour()
                                  : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  wxTextAttr style;
  style.SetTextColour(mark == PaneMark::kNone ? pane.GetForegroundColour()
                                              : MarkColour(mark, background));
  style.SetFontStrikethrough(mark == PaneMark::kLacking);
  style.SetFontUnderlined(mark == PaneMark::kInserted);
  style.SetFontWeight(mark == PaneMark::kAdapted ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  return style;
}

}  // namespace

wxColour MarkColour(PaneMark mark, const wxColour& background) {
  // Red for what the query lacks, green for what it adds, blue for what
  // was adapted: each at a contrast of at least 4.5 to its background.
  const bool dark = IsDark(background);
  switch (mark) {
    case PaneMark::kLacking: return dark ? wxColour(0xFF, 0xB4, 0xAB) : wxColour(0xB3, 0x26, 0x1E);
    case PaneMark::kInserted: return dark ? wxColour(0x8E, 0xDB, 0x8F) : wxColour(0x1B, 0x6E, 0x20);
    case PaneMark::kAdapted: return dark ? wxColour(0xA8, 0xC7, 0xFA) : wxColour(0x0B, 0x57, 0xD0);
    case PaneMark::kNone: break;
  }
  return dark ? *wxWHITE : *wxBLACK;
}

double ContrastRatio(const wxColour& a, const wxColour& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void ShowMarkedText(wxTextCtrl* pane, const std::vector<PaneStretch>& stretches) {
  wxString whole;
  for (const PaneStretch& stretch : stretches) whole += stretch.text;
  pane->ChangeValue(whole);
  // Every stretch gets its style, unmarked ones too: a pane shows one text
  // after another, and none may keep the marks of the last.
  long at = 0;
  for (const PaneStretch& stretch : stretches) {
    const long end = at + static_cast<long>(stretch.text.length());
    pane->SetStyle(at, end, MarkStyle(stretch.mark, *pane));
    at = end;
  }
  LayOutPaneInItsDirection(pane);
}
