/*
 * Draws a virtual list of search results. Each line holds a percent score and the source of a TM
 * entry, and may add the entry's target in a second column and show words of the source in bold.
 * AddLine collects lines, which appear only on ShowAddedLines. Texts are not stored: every draw
 * fetches them by entry id through the source, target and mark callbacks, so ShowTargets and
 * MarkWords only swap a callback and repaint. The selected line gets a ring while the list has the
 * keyboard focus.
 */
#include "app/result_list.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include "app/platform/text_direction.h"

namespace {

// Converted to pixels on each draw, so the tab stops follow the list's font.
constexpr int kTabStopDialogUnits = 32;
constexpr int kMargin = 2;

// A line break in a text would draw over the next line.
wxString OneLine(wxString text) {
  for (wxString::iterator c = text.begin(); c != text.end(); ++c) {
    // Every control character, tabs included, becomes a space.
    if (*c < ' ') *c = ' ';
  }
  return text;
}

}  // namespace

CResultList::CResultList(wxWindow* parent, wxWindowID id, const wxPoint& position,
                         const wxSize& size, SourceTextFn source_text)
    : wxVListBox(parent, id, position, size, wxBORDER_SUNKEN | wxVSCROLL | wxWANTS_CHARS),
      source_text_(std::move(source_text)) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
  // Both focus events go to the same handler, since gaining and losing the focus both change the
  // ring.
  Bind(wxEVT_SET_FOCUS, &CResultList::OnFocusChanged, this);
  Bind(wxEVT_KILL_FOCUS, &CResultList::OnFocusChanged, this);
}

void CResultList::OnFocusChanged(wxFocusEvent& event) {
  // The ring comes and goes with the keyboard.
  const int current = GetSelection();
  if (current != wxNOT_FOUND) RefreshRow(static_cast<size_t>(current));
  // Skip lets the default focus handling go on.
  event.Skip();
}

void CResultList::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
  wxVListBox::OnDrawBackground(dc, rect, n);
  if (!HasFocus() || static_cast<int>(n) != GetSelection()) return;
  const int width = FromDIP(2);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT), width));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  wxRect ring = rect;
  // The rectangle is deflated by half the pen width so that the whole pen stays inside the row: a
  // width of 2 deflates it by 1.
  dc.DrawRectangle(ring.Deflate(width / 2));
}

void CResultList::RemoveAll() {
  lines_.clear();
  SetItemCount(0);
  // Lines drawn before would stay on the screen until something else made
  // the list repaint.
  Refresh();
}

void CResultList::AddLine(int percent, EntryId id) {
  // The new line is not drawn until ShowAddedLines raises the item count.
  lines_.push_back(Line{percent, id});
}

void CResultList::ShowAddedLines() {
  const int selection = GetSelection();
  SetItemCount(lines_.size());
  // The selection is set again by index after the count changes.
  if (selection != wxNOT_FOUND) SetSelection(selection);
  Refresh();
}

void CResultList::ShowTargets(TargetTextFn target_text) {
  target_text_ = std::move(target_text);
  Refresh();
}

void CResultList::MarkWords(WordMarksFn marks) {
  marks_ = std::move(marks);
  Refresh();
}

wxString CResultList::GetLineText(size_t line) const {
  // A line reads, for example, "87%\tsource\ttarget", or has no target part when no target
  // callback is set.
  wxString text = wxString::Format("%d%%\t", lines_[line].percent) +
                  source_text_(lines_[line].id);
  if (target_text_) text += "\t" + target_text_(lines_[line].id);
  return text;
}

std::vector<wxString> CResultList::GetMarkedWords(size_t line) const {
  std::vector<wxString> words;
  if (!marks_) return words;
  const wxString source = source_text_(lines_[line].id);
  // Each mark is a [begin, end) pair of character indexes into the source.
  for (const auto& [begin, end] : marks_(lines_[line].id)) {
    words.push_back(source.Mid(begin, end - begin));
  }
  return words;
}

void CResultList::DrawColumn(wxDC& dc, const wxString& text,
                             const std::vector<std::pair<size_t, size_t>>& marks, int x, int y,
                             int width) const {
  // The clip keeps a long text from running into the next column.
  wxDCClipper clip(dc, wxRect(x, y, width, GetCharHeight() + 2));
  // Drawn piece by piece, a right-to-left text would come out in the
  // wrong order: it is drawn whole, without bold words.
  if (marks.empty() || HoldsRightToLeft(text)) {
    DrawTextInItsDirection(dc, text, x, y);
    return;
  }
  const wxFont plain = dc.GetFont();
  const wxFont bold = plain.Bold();
  size_t at = 0;
  // Each call draws from at up to end in the given font, moves x past the piece and skips a piece
  // that would be empty.
  auto draw = [&](size_t end, const wxFont& font) {
    if (end <= at) return;
    const wxString piece = text.Mid(at, end - at);
    dc.SetFont(font);
    dc.DrawText(piece, x, y);
    x += dc.GetTextExtent(piece).x;
    at = end;
  };
  for (const auto& [begin, end] : marks) {
    // Marks are clamped to the text. With a length of 5 and the mark (3, 9), the plain text is 0–3
    // and the bold text 3–5. Marks out of order or overlapping one already drawn are skipped by
    // the check in draw.
    draw(std::min(begin, text.length()), plain);
    draw(std::min(end, text.length()), bold);
  }
  draw(text.length(), plain);
  // The plain font is restored, so the next column does not start in bold.
  dc.SetFont(plain);
}

void CResultList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  dc.SetTextForeground(wxSystemSettings::GetColour(
      IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT));
  const int tab = ConvertDialogToPixels(wxSize(kTabStopDialogUnits, 0)).x;
  const wxString percent = wxString::Format("%d%%", lines_[n].percent);
  const int y = rect.y + 1;
  dc.DrawText(percent, rect.x + kMargin, y);
  // The source starts at the first tab stop past the percent.
  const int source_x = (dc.GetTextExtent(percent).x / tab + 1) * tab;
  const EntryId id = lines_[n].id;
  const std::vector<std::pair<size_t, size_t>> marks =
      marks_ ? marks_(id) : std::vector<std::pair<size_t, size_t>>();
  // With neither a target nor marks, the source keeps its own tabs; the other layouts turn them
  // into spaces through OneLine.
  if (!target_text_ && marks.empty()) {
    DrawAtTabStops(dc, rect, n);
    return;
  }
  const wxString source = OneLine(source_text_(id));
  if (!target_text_) {
    DrawColumn(dc, source, marks, rect.x + kMargin + source_x, y, rect.width - source_x);
    return;
  }
  // Source and target share the rest of the line, a thin rule between.
  const int rest = rect.width - kMargin - source_x;
  const int target_x = rect.x + kMargin + source_x + rest / 2;
  DrawColumn(dc, source, marks, rect.x + kMargin + source_x, y, rest / 2 - 2 * kMargin);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
  dc.DrawLine(target_x - kMargin, rect.y, target_x - kMargin, rect.GetBottom() + 1);
  DrawColumn(dc, OneLine(target_text_(id)), {}, target_x + kMargin, y,
             rect.GetRight() - target_x - kMargin);
}

// The line as one text, each piece after a tab at the next tab stop past
// the text before (a source may hold tabs of its own).
void CResultList::DrawAtTabStops(wxDC& dc, const wxRect& rect, size_t n) const {
  const int tab = ConvertDialogToPixels(wxSize(kTabStopDialogUnits, 0)).x;
  wxString text = GetLineText(n);
  for (wxString::iterator c = text.begin(); c != text.end(); ++c) {
    if (*c < ' ' && *c != '\t') *c = ' ';
  }
  int x = 0;
  // wxTOKEN_RET_EMPTY_ALL keeps empty pieces, so two tabs in a row move the text on by two stops.
  wxStringTokenizer pieces(text, "\t", wxTOKEN_RET_EMPTY_ALL);
  bool first = true;
  while (pieces.HasMoreTokens()) {
    const wxString piece = pieces.GetNextToken();
    // The next piece starts at the next stop strictly past the text drawn so far, even when that
    // text ends on a stop.
    if (!first) x = (x / tab + 1) * tab;
    first = false;
    DrawTextInItsDirection(dc, piece, rect.x + kMargin + x, rect.y + 1);
    x += dc.GetTextExtent(piece).x;
  }
}

wxCoord CResultList::OnMeasureItem(size_t) const {
  // Each line is one character height plus 2 px, which matches the 1 px offset of the text and the
  // clip height in DrawColumn.
  return GetCharHeight() + 2;
}
