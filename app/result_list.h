// CResultList: the hits of the last query, one line each: the percent, a
// percent sign, a tab and the source text, the text laid out at tab stops
// every 32 dialog units. Each line carries its entry's ID.
//
// With the keyboard in the list, the current line wears a ring drawn in
// the text's colour: GTK's own sign of it is a faint dotted line, and the
// selection's colour alone does not tell a list that has the keyboard from
// one that had it last.
//
// Beside the source, the list can show each hit's target in a second
// column (hits of one source with different translations are told apart
// at a glance), and it can set words of the source in bold (the searched
// words of a concordance).
//
// The list draws only the lines in sight and reads their source texts when
// it draws them, so a query with hundreds of thousands of hits fills it at
// once; GTK's own list box takes seconds to take such a number of lines.

#ifndef TARVENNA_APP_RESULT_LIST_H_
#define TARVENNA_APP_RESULT_LIST_H_

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <wx/vlbox.h>

#include "engine/translation_memory.h"

class CResultList : public wxVListBox {
 public:
  // The source text of an entry; empty when it cannot be read.
  using SourceTextFn = std::function<wxString(EntryId id)>;
  // The target text of an entry, for the second column.
  using TargetTextFn = std::function<wxString(EntryId id)>;
  // The stretches of an entry's source text to set in bold, as [begin,
  // end) character offsets in the text SourceTextFn gives, in order.
  using WordMarksFn = std::function<std::vector<std::pair<size_t, size_t>>(EntryId id)>;

  CResultList(wxWindow* parent, wxWindowID id, const wxPoint& position,
              const wxSize& size, SourceTextFn source_text);

  // The second column: shown while `target_text` is set.
  void ShowTargets(TargetTextFn target_text);
  bool ShowsTargets() const { return static_cast<bool>(target_text_); }
  // Bold words: set while `marks` is set.
  void MarkWords(WordMarksFn marks);

  void RemoveAll();
  // Adds a line at the end; ShowAddedLines makes the added lines count.
  void AddLine(int percent, EntryId id);
  void ShowAddedLines();

  size_t GetLineCount() const { return lines_.size(); }
  EntryId GetHitId(size_t line) const { return lines_[line].id; }
  // The line as the list shows it: "87%\tHello", and "\tBonjour" after it
  // with the targets shown.
  wxString GetLineText(size_t line) const;
  // The stretches of the line's source set in bold.
  std::vector<wxString> GetMarkedWords(size_t line) const;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

 private:
  struct Line {
    int percent;
    EntryId id;
  };

  void DrawAtTabStops(wxDC& dc, const wxRect& rect, size_t n) const;
  // Draws `text` from x on, no wider than `width`, its `marks` in bold.
  void DrawColumn(wxDC& dc, const wxString& text,
                  const std::vector<std::pair<size_t, size_t>>& marks, int x, int y,
                  int width) const;

  void OnFocusChanged(wxFocusEvent& event);

  std::vector<Line> lines_;
  SourceTextFn source_text_;
  TargetTextFn target_text_;
  WordMarksFn marks_;
};

#endif  // TARVENNA_APP_RESULT_LIST_H_
