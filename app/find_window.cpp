/*
 * Builds and runs the Find window. The fields become a SearchFilter in the TM's encoding, which
 * Find stores, and ShowPage runs the search again on each call, listing up to kPageSize entries
 * and keeping their IDs in listed_. As a view of the document, the window clears its search for a
 * new TM and lists the current page again after any change. Edit and Delete act through the
 * document on the selected entry. Delete All Found and Replace run as clean-ups built from copies
 * of the last filter. Button states are recomputed on each UI update from searched_, page_, more_
 * and the selection.
 */
#include "app/find_window.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/entry_table.h"
#include "app/platform/message_box.h"
#include "app/platform/resource_strings.h"
#include "app/platform/tm_text.h"
#include "app/replace_dlg.h"
#include "app/tarvenna_doc.h"
#include "maintenance/delete_found.h"
#include "maintenance/replace_text.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"

namespace {

// Sizes are in dialog units and are converted to pixels, so the layout follows the dialog's font.
constexpr int kFieldWidthDlu = 240;
constexpr int kTableWidthDlu = 400;
constexpr int kTableHeightDlu = 160;

}  // namespace

CFindWindow::CFindWindow(wxWindow* parent, CTarvennaDoc* document)
    : wxDialog(parent, wxID_ANY, LoadResourceString(IDS_FIND_TITLE), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      CViewBase(document),
      doc_(document) {
  Build();
  Bind(wxEVT_BUTTON, &CFindWindow::OnFind, this, IDC_FIND_GO);
  Bind(wxEVT_BUTTON, &CFindWindow::OnPrevious, this, IDC_FIND_PREVIOUS);
  Bind(wxEVT_BUTTON, &CFindWindow::OnNext, this, IDC_FIND_NEXT);
  Bind(wxEVT_BUTTON, &CFindWindow::OnEdit, this, IDC_FIND_EDIT);
  Bind(wxEVT_BUTTON, &CFindWindow::OnDelete, this, IDC_FIND_DELETE);
  Bind(wxEVT_BUTTON, &CFindWindow::OnDeleteAll, this, IDC_FIND_DELETE_ALL);
  Bind(wxEVT_BUTTON, &CFindWindow::OnReplace, this, IDC_FIND_REPLACE);
  // Double-clicking a row, or pressing Enter on it, edits that row through the same handler as the
  // Edit button.
  Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
    wxCommandEvent edit;
    OnEdit(edit);
  }, IDC_FIND_RESULTS);
  Bind(wxEVT_CLOSE_WINDOW, &CFindWindow::OnClose, this);
  // The enabled state of each of these buttons is decided in OnUpdateButtons, which runs again on
  // every UI update.
  for (int id : {IDC_FIND_PREVIOUS, IDC_FIND_NEXT, IDC_FIND_EDIT, IDC_FIND_DELETE,
                 IDC_FIND_DELETE_ALL, IDC_FIND_REPLACE, IDC_FIND_GO}) {
    Bind(wxEVT_UPDATE_UI, &CFindWindow::OnUpdateButtons, this, id);
  }
  // Bound on the table itself, since key presses go to the focused control and not to the dialog.
  table_->Bind(wxEVT_KEY_DOWN, &CFindWindow::OnTableKey, this);
}

wxButton* CFindWindow::AddButton(wxSizer* row, int id, int label_id) {
  auto* button = new wxButton(this, id, LoadResourceString(label_id));
  row->Add(button, wxSizerFlags().Border(wxRIGHT));
  return button;
}

void CFindWindow::Build() {
  const wxSize field = ConvertDialogToPixels(wxSize(kFieldWidthDlu, -1));
  // Two columns, each label followed by its field; column 1 grows with the window, with 6-pixel
  // gaps.
  auto* grid = new wxFlexGridSizer(2, wxSize(6, 6));
  grid->AddGrowableCol(1);
  auto label = [&](int id) {
    grid->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(id)),
              wxSizerFlags().CentreVertical());
  };
  label(IDS_FIND_SOURCE);
  source_ = new wxTextCtrl(this, IDC_FIND_SOURCE, wxEmptyString, wxDefaultPosition, field);
  grid->Add(source_, wxSizerFlags().Expand());
  label(IDS_FIND_TARGET);
  target_ = new wxTextCtrl(this, IDC_FIND_TARGET, wxEmptyString, wxDefaultPosition, field);
  grid->Add(target_, wxSizerFlags().Expand());

  auto* how = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts the group, so the three radio buttons exclude one another; ReadFilter reads
  // neither Phrase nor Regex as Words.
  words_ = new wxRadioButton(this, IDC_FIND_WORDS, LoadResourceString(IDS_FIND_WORDS),
                             wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  phrase_ = new wxRadioButton(this, IDC_FIND_PHRASE, LoadResourceString(IDS_FIND_PHRASE));
  regex_ = new wxRadioButton(this, IDC_FIND_REGEX, LoadResourceString(IDS_FIND_REGEX));
  match_case_ = new wxCheckBox(this, IDC_FIND_MATCH_CASE, LoadResourceString(IDS_FIND_MATCH_CASE));
  for (wxWindow* option : std::initializer_list<wxWindow*>{words_, phrase_, regex_, match_case_}) {
    how->Add(option, wxSizerFlags().CentreVertical().Border(wxRIGHT));
  }

  auto* which = new wxBoxSizer(wxHORIZONTAL);
  const wxSize narrow = ConvertDialogToPixels(wxSize(70, -1));
  which->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(IDS_FIND_TYPE)),
             wxSizerFlags().CentreVertical().Border(wxRIGHT));
  type_ = new wxTextCtrl(this, IDC_FIND_TYPE, wxEmptyString, wxDefaultPosition, narrow);
  which->Add(type_, wxSizerFlags().Border(wxRIGHT));
  which->Add(new wxStaticText(this, wxID_STATIC, LoadResourceString(IDS_FIND_ID)),
             wxSizerFlags().CentreVertical().Border(wxRIGHT));
  id_ = new wxTextCtrl(this, IDC_FIND_ID, wxEmptyString, wxDefaultPosition, narrow);
  which->Add(id_, wxSizerFlags().Border(wxRIGHT));
  which->AddStretchSpacer();
  auto* go = AddButton(which, IDC_FIND_GO, IDS_FIND_BUTTON);
  // As the default button, it runs the search when Enter is pressed in any single-line field.
  go->SetDefault();

  table_ = new CEntryTable(this, IDC_FIND_RESULTS,
                           {IDS_COLUMN_SOURCE, IDS_COLUMN_TARGET, IDS_COLUMN_TYPE});
  table_->SetMinSize(ConvertDialogToPixels(wxSize(kTableWidthDlu, kTableHeightDlu)));

  auto* paging = new wxBoxSizer(wxHORIZONTAL);
  page_text_ = new wxStaticText(this, IDC_FIND_PAGE, wxEmptyString);
  paging->Add(page_text_, wxSizerFlags(1).CentreVertical());
  AddButton(paging, IDC_FIND_PREVIOUS, IDS_FIND_PREVIOUS);
  AddButton(paging, IDC_FIND_NEXT, IDS_FIND_NEXT);

  auto* actions = new wxBoxSizer(wxHORIZONTAL);
  AddButton(actions, IDC_FIND_EDIT, IDS_FIND_EDIT);
  AddButton(actions, IDC_FIND_DELETE, IDS_FIND_DELETE);
  AddButton(actions, IDC_FIND_DELETE_ALL, IDS_FIND_DELETE_ALL);
  AddButton(actions, IDC_FIND_REPLACE, IDS_FIND_REPLACE);
  actions->AddStretchSpacer();
  actions->Add(new wxButton(this, wxID_CLOSE));
  // Escape is mapped to Close, and both go through Close(), whose close event OnClose handles.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
  SetEscapeId(wxID_CLOSE);

  auto* column = new wxBoxSizer(wxVERTICAL);
  for (wxSizer* part : {static_cast<wxSizer*>(grid), static_cast<wxSizer*>(how),
                        static_cast<wxSizer*>(which)}) {
    column->Add(part, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP));
  }
  column->Add(table_, wxSizerFlags(1).Expand().Border());
  column->Add(paging, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
  column->Add(actions, wxSizerFlags().Expand().Border());
  SetSizerAndFit(column);
}

// Null when there is no document; otherwise whatever the document returns, which handlers test
// before use.
TranslationMemory* CFindWindow::Tm() const { return doc_ ? doc_->GetTm() : nullptr; }

void CFindWindow::OnInitialUpdate() {
  // Another TM: its own search, from nothing.
  searched_ = false;
  listed_.clear();
  table_->SetRows({});
  page_text_->SetLabel(wxString());
}

void CFindWindow::OnUpdate() {
  // Before any Find there is nothing to list again.
  if (searched_) ShowPage(page_);
}

bool CFindWindow::ReadFilter(SearchFilter* filter) {
  TranslationMemory* tm = Tm();
  if (!tm) return false;
  const TmText text(tm->Info().encoding);
  // Regex takes precedence over Phrase; with neither checked, the match is by words.
  const TextMatch match = regex_->GetValue()   ? TextMatch::kRegex
                          : phrase_->GetValue() ? TextMatch::kPhrase
                                                : TextMatch::kWords;
  struct Field {
    wxTextCtrl* control;
    std::string* bytes;
  };
  std::string type, id;
  // Each text is converted to bytes in the TM's encoding. A text the encoding can't hold stops the
  // read with a warning naming the lacking characters, and Find then drops the half-filled filter.
  for (const Field& field : {Field{source_, &filter->source.text}, Field{target_, &filter->target.text},
                             Field{type_, &type}, Field{id_, &id}}) {
    wxString lacking;
    if (!text.FromWx(field.control->GetValue(), field.bytes, &lacking)) {
      AppMessageBox(wxString::FromUTF8(UnrepresentableText(tm->Info().encoding,
                                                           std::string(lacking.utf8_str()))),
                    wxICON_WARNING, this);
      return false;
    }
  }
  for (TextCondition* condition : {&filter->source, &filter->target}) {
    condition->match = match;
    condition->matchCase = match_case_->GetValue();
  }
  // An empty type or ID leaves that condition unset, so it matches any entry; HasSearch counts
  // only conditions that are set.
  if (!type.empty()) filter->type = type;
  if (!id.empty()) filter->id = id;
  return true;
}

void CFindWindow::Find() {
  SearchFilter filter;
  if (!ReadFilter(&filter)) return;
  // The filter is stored only after it reads cleanly, so a failed read keeps the last search and
  // its page.
  filter_ = filter;
  searched_ = true;
  ShowPage(0);
}

// Searches again from the start on every call rather than keeping a cursor, so the list always
// reflects the TM as it is now.
void CFindWindow::ShowPage(size_t page) {
  TranslationMemory* tm = Tm();
  listed_.clear();
  std::vector<std::vector<wxString>> rows;
  more_ = false;
  if (tm) {
    const TmText text(tm->Info().encoding);
    auto it = tm->Search(filter_);
    // The entries of earlier pages are passed over, then a page and one
    // more, which tells whether more follow.
    const size_t skip = page * kPageSize;
    size_t seen = 0;
    for (; it->Valid() && seen < skip; it->Next()) ++seen;
    std::vector<std::pair<EntryId, TmEntry>> window;
    // Gathers up to kPageSize + 1 entries. With 100 per page, page 2 skips 200 and reads entries
    // 201 to 301, where the 301st only shows that more follow.
    for (; it->Valid() && window.size() <= kPageSize; it->Next()) {
      window.emplace_back(it->id(), it->entry());
    }
    // A search that fails warns with its message and clears searched_, so Previous and Next stay
    // disabled until the next Find.
    if (!it->status().ok()) {
      AppMessageBox(wxString::FromUTF8(FormatString(IDS_SEARCH_INVALID, {it->status().message()})),
                    wxICON_WARNING, this);
      searched_ = false;
    }
    // Entries deleted since may leave the page empty: the last page that
    // has entries shows instead.
    if (window.empty() && page > 0) return ShowPage(seen == 0 ? 0 : (seen - 1) / kPageSize);
    more_ = window.size() > kPageSize;
    // The extra entry only signals that more follow, and is dropped before listing.
    if (more_) window.pop_back();
    for (const auto& [id, entry] : window) {
      listed_.push_back(id);
      rows.push_back({text.ToWx(entry.source), text.ToWx(entry.target), text.ToWx(entry.type)});
    }
  }
  page_ = page;
  table_->SetRows(std::move(rows));
  // The first row is selected so that Edit, Delete and the Delete key work at once after a search.
  if (!listed_.empty()) table_->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  // The label counts from 1; page 2 holding 100 entries reads 201 to 300.
  const size_t first = page_ * kPageSize + 1;
  page_text_->SetLabel(listed_.empty()
                           ? LoadResourceString(IDS_FIND_NONE)
                           : wxString::FromUTF8(FormatString(
                                 more_ ? IDS_FIND_PAGE_MORE : IDS_FIND_PAGE,
                                 {std::to_string(first), std::to_string(first + listed_.size() - 1)})));
}

EntryId CFindWindow::SelectedId() const {
  const long row = table_->SelectedRow();
  // No selection, or a row beyond listed_, gives a default EntryId, which OnEdit and OnDelete test
  // with valid() before acting.
  return row >= 0 && static_cast<size_t>(row) < listed_.size() ? listed_[static_cast<size_t>(row)]
                                                              : EntryId();
}

bool CFindWindow::HasSearch() const {
  // Source and target count when not empty, and type and ID count when set.
  return !filter_.source.empty() || !filter_.target.empty() || filter_.type || filter_.id;
}

void CFindWindow::OnFind(wxCommandEvent&) { Find(); }
void CFindWindow::OnPrevious(wxCommandEvent&) {
  if (page_ > 0) ShowPage(page_ - 1);
}
void CFindWindow::OnNext(wxCommandEvent&) {
  if (more_) ShowPage(page_ + 1);
}

void CFindWindow::OnEdit(wxCommandEvent&) {
  const EntryId id = SelectedId();
  if (id.valid()) doc_->EditEntry(id, this);
}

void CFindWindow::OnDelete(wxCommandEvent&) {
  const EntryId id = SelectedId();
  if (id.valid()) doc_->DeleteEntry(id, this);
}

void CFindWindow::OnDeleteAll(wxCommandEvent&) {
  // Refused unless a Find has run and that search holds at least one condition.
  if (!searched_ || !HasSearch()) {
    AppMessageBox(IDS_NEEDS_CONDITION, wxICON_INFORMATION, this);
    return;
  }
  // The filter is copied into the lambda, so the clean-up uses this search even if a later Find
  // replaces filter_.
  const SearchFilter filter = filter_;
  doc_->RunCleanup(
      [filter](TranslationMemory& tm, const CleanupOptions& options) {
        return DeleteFound(tm, filter, options);
      },
      IDS_COMMAND_DELETE_FOUND, false, this);
}

void CFindWindow::OnReplace(wxCommandEvent&) {
  TranslationMemory* tm = Tm();
  if (!tm) return;
  CReplaceDlg dialog(this);
  if (dialog.ShowModal() != wxID_OK) return;
  const TmText text(tm->Info().encoding);
  ReplaceRule rule;
  wxString lacking;
  // Both the find text and its replacement must fit the TM's encoding; the first failure reports
  // its lacking characters.
  if (!text.FromWx(dialog.m_find, &rule.find, &lacking) ||
      !text.FromWx(dialog.m_replacement, &rule.replacement, &lacking)) {
    AppMessageBox(wxString::FromUTF8(UnrepresentableText(tm->Info().encoding,
                                                         std::string(lacking.utf8_str()))),
                  wxICON_WARNING, this);
    return;
  }
  // kSources clears inTargets and kTargets clears inSources; any other value keeps both sides.
  rule.inTargets = dialog.m_where != CReplaceDlg::Where::kSources;
  rule.inSources = dialog.m_where != CReplaceDlg::Where::kTargets;
  rule.regex = dialog.m_regex;
  rule.matchCase = dialog.m_matchCase;
  // In what the search found; everywhere before any search.
  if (searched_) rule.scope = filter_;
  doc_->RunCleanup(
      [rule](TranslationMemory& tm, const CleanupOptions& options) {
        return ReplaceText(tm, rule, options);
      },
      IDS_COMMAND_REPLACE, true, this);
}

void CFindWindow::OnUpdateButtons(wxUpdateUIEvent& event) {
  const bool open = Tm() != nullptr;
  switch (event.GetId()) {
    case IDC_FIND_PREVIOUS: event.Enable(searched_ && page_ > 0); break;
    case IDC_FIND_NEXT: event.Enable(searched_ && more_); break;
    case IDC_FIND_EDIT:
    // Edit and Delete need an open TM and a selected listed row, while every other button needs
    // only an open TM.
    case IDC_FIND_DELETE: event.Enable(open && SelectedId().valid()); break;
    default: event.Enable(open);
  }
}

void CFindWindow::OnTableKey(wxKeyEvent& event) {
  // Only the bare Delete key deletes; with any modifier the key passes on to the table.
  if (event.GetKeyCode() == WXK_DELETE && event.GetModifiers() == wxMOD_NONE) {
    wxCommandEvent remove;
    OnDelete(remove);
    return;
  }
  event.Skip();
}

// The window is destroyed rather than hidden, so it leaves the document's views as its CViewBase
// part is destroyed.
void CFindWindow::OnClose(wxCloseEvent&) { Destroy(); }
