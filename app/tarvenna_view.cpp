#include "app/tarvenna_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/first_view_size.h"
#include "app/main_frame.h"
#include "app/platform/marked_pane.h"
#include "app/platform/resource_strings.h"
#include "app/platform/resource_templates.h"
#include "app/platform/tm_text.h"
#include "app/platform/widget_look.h"
#include "app/result_list.h"
#include "app/tarvenna_doc.h"
#include "app/up_down_control.h"
#include "engine/hit_explanation.h"
#include "engine/number_adaptation.h"
#include "engine/source_key.h"
#include "res/resource_ids.h"

namespace {

constexpr int kLowestThreshold = 1;
constexpr int kHighestThreshold = 100;
constexpr int kArrowsWidthDlu = 11;
// Hits listed at once by a query; the rest follow while the program idles,
// so that a query with hundreds of thousands of hits keeps the window alive.

template <typename T>
T* Control(wxWindow* form, int id) {
  return dynamic_cast<T*>(form->FindWindow(id));
}

// "%d Entry" for 0 and 1, "%d Entries" from 2 on; the same for matches.
wxString CountText(int count, int one_id, int many_id) {
  return wxString::Format(LoadResourceString(count > 1 ? many_id : one_id), count);
}

// A text of the open TM as the screen shows it.
wxString Shown(const TranslationMemory& tm, const std::string& bytes) {
  return TmText(tm.Info().encoding).ToWx(bytes);
}

// The text of a source key as the key pane shows it: each word followed by
// one blank.
wxString KeyText(const TranslationMemory& tm, const std::string& source) {
  const SourceKey key(source.c_str(), KeyRulesFor(tm.Info().encoding));
  if (!key.built()) return LoadResourceString(IDS_KEY_ERROR);
  if (key.empty()) return LoadResourceString(IDS_KEY_EMPTY);
  return Shown(tm, key.JoinedWords() + " ");
}

// Where a concordance found the query's words in a hit's source, as
// character offsets in the source as shown.
std::vector<std::pair<size_t, size_t>> ConcordanceWords(const TranslationMemory& tm,
                                                        const std::string& query,
                                                        const std::string& source) {
  std::vector<std::pair<size_t, size_t>> words;
  const HitExplanation e = ExplainHit(query, source, KeyRulesFor(tm.Info().encoding), true);
  const TmText text(tm.Info().encoding);
  for (const ExplainedWord& word : e.hitWords) {
    if (word.partner < 0) continue;
    words.emplace_back(text.ToWx(source.substr(0, word.span.begin)).length(),
                       text.ToWx(source.substr(0, word.span.end)).length());
  }
  return words;
}

}  // namespace

CTarvennaView::CTarvennaView(CMainFrame* frame, CTarvennaDoc* document)
    : CViewBase(document), frame_(frame) {
  LoadFormTemplate(this, frame, IDD_QUERY_FORM);
  AttachControls();
  frame->SetView(this);

  Bind(wxEVT_SIZE, &CTarvennaView::OnSize, this);
  Bind(wxEVT_BUTTON, &CTarvennaView::OnQueryButton, this, IDC_QUERY);
  Bind(wxEVT_LISTBOX, &CTarvennaView::OnResultSelected, this, IDC_RESULTS);
  Bind(wxEVT_LISTBOX_DCLICK, &CTarvennaView::OnResultDoubleClicked, this,
       IDC_RESULTS);
  Bind(wxEVT_CHECKBOX, &CTarvennaView::OnConcordanceClicked, this, IDC_CONCORDANCE);
  Bind(wxEVT_CHECKBOX, &CTarvennaView::OnConcordanceClicked, this, IDC_IN_TARGETS);
  Bind(wxEVT_MENU, &CTarvennaView::OnEditEntry, this, WxCommandId(ID_EDIT_ENTRY));
  Bind(wxEVT_MENU, &CTarvennaView::OnDeleteEntry, this, WxCommandId(ID_DELETE_ENTRY));
  for (int command : {ID_VIEW_MARK_DIFFERENCES, ID_VIEW_ADAPT_NUMBERS, ID_VIEW_TARGETS_IN_LIST}) {
    Bind(wxEVT_MENU, &CTarvennaView::OnToggleView, this, WxCommandId(command));
    Bind(wxEVT_UPDATE_UI, &CTarvennaView::OnUpdateToggleView, this, WxCommandId(command));
  }
  for (int command : {ID_EDIT_ENTRY, ID_DELETE_ENTRY}) {
    Bind(wxEVT_UPDATE_UI, &CTarvennaView::OnUpdateEntryCommand, this, WxCommandId(command));
  }
  Bind(wxEVT_MENU, &CTarvennaView::OnTakeMatch, this, WxCommandId(ID_EDIT_TAKE_MATCH));
  Bind(wxEVT_MENU, &CTarvennaView::OnCopySource, this, WxCommandId(ID_EDIT_COPY_SOURCE));
  for (int command : {ID_EDIT_TAKE_MATCH, ID_EDIT_COPY_SOURCE}) {
    Bind(wxEVT_UPDATE_UI, &CTarvennaView::OnUpdateHitCommand, this, WxCommandId(command));
  }
  results_->Bind(wxEVT_CONTEXT_MENU, &CTarvennaView::OnResultsContextMenu, this);
  results_->Bind(wxEVT_KEY_DOWN, &CTarvennaView::OnResultsKey, this);
  threshold_->Bind(wxEVT_KILL_FOCUS, &CTarvennaView::OnKillfocusThreshold, this);
  Bind(wxEVT_CHAR_HOOK, &CTarvennaView::OnCharHook, this);
  for (int command : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO}) {
    Bind(wxEVT_UPDATE_UI, &CTarvennaView::OnUpdateEditCommand, this,
         WxCommandId(command));
    Bind(wxEVT_MENU, &CTarvennaView::OnEditCommand, this, WxCommandId(command));
  }
}

void CTarvennaView::AttachControls() {
  query_ = Control<wxTextCtrl>(this, IDC_QUERY_TEXT);
  threshold_ = Control<wxTextCtrl>(this, IDC_THRESHOLD);
  concordance_ = Control<wxCheckBox>(this, IDC_CONCORDANCE);
  in_targets_ = Control<wxCheckBox>(this, IDC_IN_TARGETS);
  entry_count_ = Control<wxStaticText>(this, IDC_ENTRY_COUNT);
  match_count_ = Control<wxStaticText>(this, IDC_MATCH_COUNT);
  source_key_ = Control<wxTextCtrl>(this, IDC_SOURCE_KEY);
  source_text_ = Control<wxTextCtrl>(this, IDC_SOURCE);
  target_text_ = Control<wxTextCtrl>(this, IDC_TARGET);
  logo_ = Control<wxStaticBitmap>(this, IDC_LOGO);

  MakeNarrowField(threshold_);
  for (wxTextCtrl* pane : {source_key_, source_text_, target_text_}) {
    MakeLowPane(pane);
  }
  threshold_arrows_ = new CUpDownControl(
      this, IDC_THRESHOLD_SPIN, threshold_,
      ConvertDialogToPixels(wxSize(kArrowsWidthDlu, 0)).x);

  // The template holds a place for the list, which takes it over.
  // (XRC names the place after the control it holds, "1002_container".)
  wxWindow* place = FindWindow(wxString::Format("%d_container", IDC_RESULTS));
  results_ = new CResultList(
      this, IDC_RESULTS, place->GetPosition(), place->GetSize(),
      [this](EntryId id) {
        TmEntry entry;
        TranslationMemory* tm = Tm();
        return tm && tm->Get(id, &entry) ? Shown(*tm, entry.source) : wxString();
      });
  results_->MoveAfterInTabOrder(place);
  FrameLikeTextFields(results_);
  place->Destroy();
}

CTarvennaDoc* CTarvennaView::Doc() const { return static_cast<CTarvennaDoc*>(GetDocument()); }

TranslationMemory* CTarvennaView::Tm() const {
  auto* document = static_cast<CTarvennaDoc*>(GetDocument());
  return document ? document->GetTm() : nullptr;
}

QueryOptions* CTarvennaView::Options() const {
  auto* document = static_cast<CTarvennaDoc*>(GetDocument());
  return document ? &document->GetQueryOptions() : nullptr;
}

void CTarvennaView::OnInitialUpdate() {
  const QueryOptions* options = Options();
  threshold_arrows_->SetRange(kLowestThreshold, kHighestThreshold);
  threshold_arrows_->SetPos(options ? options->threshold : 75);
  concordance_->SetValue(options && options->concordance);
  in_targets_->SetValue(options && options->inTargets);
  OnUpdate();
  frame_->Layout();
  const bool first = !initialised_;
  initialised_ = true;

  // The window fits the form again, shrinking only: a window larger than
  // the form returns to it, a smaller one stays as it is.
  const wxSize form = frame_->ConvertDialogToPixels(
      wxSize(kQueryFormWidthDlu, kQueryFormHeightDlu));
  const wxSize now = frame_->GetClientSize();
  const wxSize fitted(std::min(now.x, form.x), std::min(now.y, form.y));
  if (fitted != now) frame_->SetClientSize(fitted);
  // The size the view is at now is where its fields' stretching starts,
  // and the least the window may shrink to.
  if (first && last_width_ == 0) {
    last_width_ = g_cxFirstView = fitted.x;
    last_height_ = g_cyFirstView = fitted.y;
  }
}

void CTarvennaView::OnUpdate() {
  TranslationMemory* tm = Tm();
  ShowEntryCount();
  // Which languages the open TM holds, always in sight.
  const int languages = tm && !tm->IsWritable() ? IDS_TM_LANGUAGES_READ_ONLY : IDS_TM_LANGUAGES;
  frame_->SetTmLanguages(tm ? wxString::Format(LoadResourceString(languages),
                                               wxString::FromUTF8(tm->Info().sourceLocale),
                                               wxString::FromUTF8(tm->Info().targetLocale),
                                               wxString::FromUTF8(tm->Info().encoding))
                            : wxString());
  OnQuery();
}

void CTarvennaView::ShowEntryCount() {
  TranslationMemory* tm = Tm();
  entry_count_->SetLabel(CountText(tm ? tm->EntryCount() : 0, IDS_ONE_ENTRY, IDS_ENTRIES));
}

void CTarvennaView::OnQuery() {
  ApplyTypedThreshold();
  // What was put on the clipboard was the last query's.
  if (clipboard_said_) frame_->SetMessageText(IDS_IDLE_MESSAGE);
  clipboard_said_ = false;
  QueryOptions* options = Options();
  if (options) {
    options->threshold = threshold_arrows_->GetPos();
    options->concordance = concordance_->GetValue();
    options->inTargets = in_targets_->GetValue();
  }
  // What another program saved since shows in a TM open read-only.
  if (Doc() && Doc()->CatchUpWithOtherWriter()) ShowEntryCount();
  TranslationMemory* tm = Tm();
  std::vector<TmHit> hits;
  if (tm && options) {
    last_query_ = TmText(tm->Info().encoding).QueryFromWx(query_->GetValue());
    last_options_ = *options;
    hits = tm->Query(last_query_, *options);
  }
  match_count_->SetLabel(
      CountText(static_cast<int32_t>(hits.size()), IDS_ONE_MATCH, IDS_MATCHES));
  // Every hit counted is listed, one of 0 % too: the list reads each line's
  // text only when it shows it, so any number of hits is listed at once.
  results_->RemoveAll();
  MarkConcordanceWords();
  for (const TmHit& hit : hits) results_->AddLine(hit.percent, hit.id);
  results_->ShowAddedLines();
  if (results_->GetLineCount() > 0) results_->SetSelection(0);
  results_->SetFocus();
  OnSelchangeResults();
}

EntryId CTarvennaView::SelectedId() const {
  const int selection = results_->GetSelection();
  return selection == wxNOT_FOUND ? EntryId()
                                  : results_->GetHitId(static_cast<size_t>(selection));
}

void CTarvennaView::OnEditEntry(wxCommandEvent&) {
  const EntryId id = SelectedId();
  if (id.valid() && Doc()) Doc()->EditEntry(id, frame_);
}

void CTarvennaView::OnDeleteEntry(wxCommandEvent&) {
  const EntryId id = SelectedId();
  if (id.valid() && Doc()) Doc()->DeleteEntry(id, frame_);
}

void CTarvennaView::OnUpdateEntryCommand(wxUpdateUIEvent& event) {
  event.Enable(Tm() != nullptr && Tm()->IsWritable() && SelectedId().valid());
}

// The hit's own commands, where the pointer is.
void CTarvennaView::OnResultsContextMenu(wxContextMenuEvent& event) {
  if (!SelectedId().valid()) return;
  wxMenu menu;
  menu.Append(WxCommandId(ID_EDIT_TAKE_MATCH), LoadResourceString(IDS_COMMAND_COPY_TARGET));
  menu.Append(WxCommandId(ID_EDIT_COPY_SOURCE), LoadResourceString(IDS_COMMAND_COPY_SOURCE));
  menu.AppendSeparator();
  menu.Append(WxCommandId(ID_EDIT_ENTRY), LoadResourceString(IDS_EDIT_ENTRY_TITLE) + "...");
  menu.Append(WxCommandId(ID_DELETE_ENTRY), LoadResourceString(IDS_COMMAND_DELETE_ENTRY));
  const int chosen = results_->GetPopupMenuSelectionFromUser(
      menu, event.GetPosition() == wxDefaultPosition
                ? wxDefaultPosition
                : results_->ScreenToClient(event.GetPosition()));
  wxCommandEvent command(wxEVT_MENU, chosen);
  if (chosen == WxCommandId(ID_EDIT_TAKE_MATCH)) TakeMatch();
  if (chosen == WxCommandId(ID_EDIT_COPY_SOURCE)) OnCopySource(command);
  if (chosen == WxCommandId(ID_EDIT_ENTRY)) OnEditEntry(command);
  if (chosen == WxCommandId(ID_DELETE_ENTRY)) OnDeleteEntry(command);
}

void CTarvennaView::OnResultsKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE && event.GetModifiers() == wxMOD_NONE) {
    wxCommandEvent command(wxEVT_MENU, WxCommandId(ID_DELETE_ENTRY));
    OnDeleteEntry(command);
    return;
  }
  event.Skip();
}

bool CTarvennaView::SelectedEntry(TmEntry* entry) const {
  TranslationMemory* tm = Tm();
  const int selection = results_->GetSelection();
  return selection != wxNOT_FOUND && tm &&
         tm->Get(results_->GetHitId(static_cast<size_t>(selection)), entry);
}

void CTarvennaView::OnSelchangeResults() {
  TmEntry entry;
  if (!SelectedEntry(&entry)) {
    ClearPanes();
    return;
  }
  const TranslationMemory& tm = *Tm();
  ShowSourcePane(entry);
  ShowTargetPane(entry);
  source_key_->ChangeValue(KeyText(tm, entry.source));
  ShowHistory();
}

namespace {

// "2026-12-13T11:44:26Z" as people read it: "2026-12-13 11:44 UTC".
wxString Moment(const std::string& iso) {
  if (iso.size() < 16) return wxString::FromUTF8(iso);
  return wxString::FromUTF8(iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC");
}

}  // namespace

// Who made and last changed the selected hit, where the TM keeps that (a
// shared TM does), on the status bar; what numbers' adaptation says there
// goes first.
void CTarvennaView::ShowHistory() {
  EntryHistory history;
  const int selection = results_->GetSelection();
  const bool known = !adaptation_said_ && selection != wxNOT_FOUND &&
                     Tm()->History(results_->GetHitId(static_cast<size_t>(selection)),
                                   &history);
  if (known) {
    frame_->SetStatusText(wxString::Format(
        LoadResourceString(IDS_ENTRY_HISTORY), Moment(history.createdAt),
        wxString::FromUTF8(history.createdBy), Moment(history.changedAt),
        wxString::FromUTF8(history.changedBy)));
  } else if (history_said_ && !adaptation_said_) {
    frame_->SetMessageText(IDS_IDLE_MESSAGE);
  }
  history_said_ = known;
}

namespace {

PaneMark MarkOf(PieceKind kind) {
  switch (kind) {
    case PieceKind::kHitOnly: return PaneMark::kLacking;
    case PieceKind::kQueryOnly: return PaneMark::kInserted;
    case PieceKind::kSame: break;
  }
  return PaneMark::kNone;
}

// A hit's text with the differences from the query that made its score.
std::vector<PaneStretch> ExplainedStretches(const TmText& text, const HitExplanation& e) {
  std::vector<PaneStretch> stretches;
  for (const MarkedPiece& piece : e.pieces) {
    if (!piece.before.empty()) stretches.push_back({text.ToWx(piece.before), PaneMark::kNone});
    stretches.push_back({text.ToWx(piece.text), MarkOf(piece.kind)});
    if (!piece.after.empty()) stretches.push_back({text.ToWx(piece.after), PaneMark::kNone});
  }
  return stretches;
}

// An adapted target, its replaced numbers in bold.
std::vector<PaneStretch> AdaptedStretches(const TmText& text, const AdaptedTarget& adapted) {
  std::vector<PaneStretch> stretches;
  uint32_t at = 0;
  for (const ReplacedPart& part : adapted.replaced) {
    stretches.push_back({text.ToWx(adapted.target.substr(at, part.begin - at)), PaneMark::kNone});
    stretches.push_back(
        {text.ToWx(adapted.target.substr(part.begin, part.end - part.begin)), PaneMark::kAdapted});
    at = part.end;
  }
  stretches.push_back({text.ToWx(adapted.target.substr(at)), PaneMark::kNone});
  return stretches;
}

}  // namespace

// The pane that shows the text the query was compared with carries the
// marks: the source, or the target of a query in the targets.
void CTarvennaView::ShowSourcePane(const TmEntry& entry) {
  const TranslationMemory& tm = *Tm();
  const TmText text(tm.Info().encoding);
  source_text_->UnsetToolTip();
  if (!mark_differences_ || last_options_.inTargets) {
    ShowMarkedText(source_text_, {{text.ToWx(entry.source), PaneMark::kNone}});
    return;
  }
  const HitExplanation e = ExplainHit(last_query_, entry.source, KeyRulesFor(tm.Info().encoding),
                                      last_options_.concordance);
  ShowMarkedText(source_text_, ExplainedStretches(text, e));
  source_text_->SetToolTip(LoadResourceString(IDS_MARKS_LEGEND));
}

void CTarvennaView::ShowTargetPane(const TmEntry& entry) {
  const TranslationMemory& tm = *Tm();
  const TmText text(tm.Info().encoding);
  target_text_->UnsetToolTip();
  shown_target_ = text.ToWx(entry.target);
  if (last_options_.inTargets) {
    if (!mark_differences_) {
      ShowMarkedText(target_text_, {{shown_target_, PaneMark::kNone}});
      return;
    }
    const HitExplanation e =
        ExplainHit(last_query_, entry.target, KeyRulesFor(tm.Info().encoding), true);
    ShowMarkedText(target_text_, ExplainedStretches(text, e));
    target_text_->SetToolTip(LoadResourceString(IDS_MARKS_LEGEND));
    return;
  }
  const AdaptedTarget adapted =
      adapt_numbers_ ? AdaptTarget(last_query_, entry.source, entry.target) : AdaptedTarget();
  switch (adapted.adaptation) {
    case Adaptation::kAdapted: {
      shown_target_ = text.ToWx(adapted.target);
      ShowMarkedText(target_text_, AdaptedStretches(text, adapted));
      const wxString said =
          wxString::Format(LoadResourceString(IDS_NUMBERS_ADAPTED), text.ToWx(entry.target));
      target_text_->SetToolTip(said);
      frame_->SetStatusText(said);
      adaptation_said_ = true;
      return;
    }
    case Adaptation::kNotPlaced: {
      const wxString said =
          adapted.standsForTwo
              ? wxString::Format(LoadResourceString(IDS_NUMBER_TWO_WAYS),
                                 text.ToWx(adapted.unplaced))
              : wxString::Format(LoadResourceString(IDS_NUMBER_NOT_ONCE),
                                 text.ToWx(adapted.unplaced), adapted.unplacedCount);
      target_text_->SetToolTip(said);
      frame_->SetStatusText(said);
      adaptation_said_ = true;
      ShowMarkedText(target_text_, {{shown_target_, PaneMark::kNone}});
      return;
    }
    case Adaptation::kNone:
      // What was said of the last hit is not said of this one.
      if (adaptation_said_) frame_->SetMessageText(IDS_IDLE_MESSAGE);
      adaptation_said_ = false;
      break;
  }
  ShowMarkedText(target_text_, {{shown_target_, PaneMark::kNone}});
}

void CTarvennaView::OnToggleView(wxCommandEvent& event) {
  switch (CommandFromWxId(event.GetId())) {
    case ID_VIEW_MARK_DIFFERENCES: mark_differences_ = !mark_differences_; break;
    case ID_VIEW_ADAPT_NUMBERS: adapt_numbers_ = !adapt_numbers_; break;
    case ID_VIEW_TARGETS_IN_LIST: ShowTargetsInList(!results_->ShowsTargets()); return;
  }
  OnSelchangeResults();
}

void CTarvennaView::OnUpdateToggleView(wxUpdateUIEvent& event) {
  switch (CommandFromWxId(event.GetId())) {
    case ID_VIEW_MARK_DIFFERENCES: event.Check(mark_differences_); break;
    case ID_VIEW_ADAPT_NUMBERS: event.Check(adapt_numbers_); break;
    case ID_VIEW_TARGETS_IN_LIST: event.Check(results_->ShowsTargets()); break;
  }
}

void CTarvennaView::ShowTargetsInList(bool show) {
  if (!show) {
    results_->ShowTargets(nullptr);
    return;
  }
  results_->ShowTargets([this](EntryId id) {
    TmEntry entry;
    TranslationMemory* tm = Tm();
    return tm && tm->Get(id, &entry) ? Shown(*tm, entry.target) : wxString();
  });
}

// A concordance of the sources shows the words it found in bold in the
// list, so that each line says why it is there.
void CTarvennaView::MarkConcordanceWords() {
  if (!last_options_.concordance || last_options_.inTargets) {
    results_->MarkWords(nullptr);
    return;
  }
  const std::string query = last_query_;
  results_->MarkWords([this, query](EntryId id) {
    TmEntry entry;
    TranslationMemory* tm = Tm();
    return tm && tm->Get(id, &entry) ? ConcordanceWords(*tm, query, entry.source)
                                     : std::vector<std::pair<size_t, size_t>>();
  });
}

void CTarvennaView::ClearPanes() {
  source_key_->ChangeValue(wxString());
  ShowMarkedText(source_text_, {});
  ShowMarkedText(target_text_, {});
  source_text_->UnsetToolTip();
  target_text_->UnsetToolTip();
  shown_target_.clear();
}

void CTarvennaView::OnQueryButton(wxCommandEvent&) { OnQuery(); }

void CTarvennaView::OnResultSelected(wxCommandEvent&) { OnSelchangeResults(); }

// A translator takes a match's target to the text being translated: one
// double-click, Ctrl+Enter, or Copy with the list in focus puts it on the
// clipboard.
void CTarvennaView::OnResultDoubleClicked(wxCommandEvent&) { TakeMatch(); }

void CTarvennaView::TakeMatch() {
  TmEntry entry;
  if (!SelectedEntry(&entry)) return;
  // What the target pane shows: adapted to the query's numbers, if it is.
  PutOnClipboard(shown_target_, IDS_TARGET_COPIED);
}

void CTarvennaView::OnTakeMatch(wxCommandEvent&) { TakeMatch(); }

void CTarvennaView::OnCopySource(wxCommandEvent&) {
  TmEntry entry;
  if (!SelectedEntry(&entry)) return;
  PutOnClipboard(TmText(Tm()->Info().encoding).ToWx(entry.source), IDS_SOURCE_COPIED);
}

void CTarvennaView::PutOnClipboard(const wxString& text, int said) {
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Close();
  frame_->SetMessageText(said);
  clipboard_said_ = true;
}

void CTarvennaView::OnUpdateHitCommand(wxUpdateUIEvent& event) {
  event.Enable(Tm() != nullptr && SelectedId().valid());
}

void CTarvennaView::OnConcordanceClicked(wxCommandEvent&) { OnQuery(); }

void CTarvennaView::OnKillfocusThreshold(wxFocusEvent& event) {
  event.Skip();
  if (!threshold_->IsModified()) return;
  ApplyTypedThreshold();
  // Let the focus move on before the query, which takes it to the list.
  CallAfter([this] { OnQuery(); });
}

void CTarvennaView::ApplyTypedThreshold() {
  if (!threshold_->IsModified()) return;
  // Read as atoi reads: leading blanks and a sign, then digits up to the
  // first other character; no digits at all give 0.
  const long typed = std::strtol(threshold_->GetValue().ToStdString().c_str(),
                                 nullptr, 10);
  threshold_arrows_->SetPos(static_cast<int>(
      std::clamp<long>(typed, kLowestThreshold, kHighestThreshold)));
}

void CTarvennaView::OnCharHook(wxKeyEvent& event) {
  // Enter anywhere in the form presses the form's default button, Query.
  const int key = event.GetKeyCode();
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) &&
      event.GetModifiers() == wxMOD_NONE) {
    OnQuery();
    return;
  }
  event.Skip();
}

void CTarvennaView::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (!query_ || !initialised_) return;
  const int cx = event.GetSize().x;
  const int cy = event.GetSize().y;
  if (last_width_ == 0) {
    last_width_ = g_cxFirstView = cx;
    last_height_ = g_cyFirstView = cy;
    return;
  }
  if (cx == 0 && cy == 0) return;  // minimised
  const int dx = cx - last_width_;
  const int dy = cy - last_height_;
  last_width_ = cx;
  last_height_ = cy;
  StretchControls(dx, dy);
}

// The query field, the three panes and the list widen with the window, the
// list also lengthens, and the logo keeps to the right edge.
void CTarvennaView::StretchControls(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  auto grow = [](wxWindow* control, int width, int height) {
    const wxSize size = control->GetSize();
    control->SetSize(size.x + width, size.y + height);
  };
  grow(query_, dx, 0);
  logo_->Move(logo_->GetPosition() + wxPoint(dx, 0));
  grow(source_key_, dx, 0);
  grow(source_text_, dx, 0);
  grow(target_text_, dx, 0);
  grow(results_, dx, dy);
}

bool CTarvennaView::IsEditControl(wxWindow* window) {
  return window != nullptr && dynamic_cast<wxTextCtrl*>(window) != nullptr;
}

void CTarvennaView::OnUpdateEditCommand(wxUpdateUIEvent& event) {
  wxWindow* focus = FindFocus();
  const bool undo = CommandFromWxId(event.GetId()) == ID_EDIT_UNDO;
  // Undo outside the text fields undoes the TM's last change: the
  // document's. In a field it is the field's, so that no keystroke meant
  // for the typing takes back a change of the TM.
  if (undo && !IsEditControl(focus)) {
    event.Skip();
    return;
  }
  if (!IsEditControl(focus)) {
    // In the hit list, Copy takes the selected hit's target.
    event.Enable(focus == results_ && CommandFromWxId(event.GetId()) == ID_EDIT_COPY &&
                 SelectedId().valid());
    return;
  }
  auto* edit = static_cast<wxTextCtrl*>(focus);
  if (undo) event.SetText(LoadResourceString(IDS_UNDO_TYPING));
  switch (CommandFromWxId(event.GetId())) {
    case ID_EDIT_COPY: event.Enable(edit->CanCopy()); break;
    case ID_EDIT_CUT: event.Enable(edit->IsEditable() && edit->CanCut()); break;
    case ID_EDIT_PASTE: event.Enable(edit->IsEditable() && edit->CanPaste()); break;
    case ID_EDIT_UNDO: event.Enable(edit->CanUndo()); break;
    default: event.Enable(false);
  }
}

void CTarvennaView::OnEditCommand(wxCommandEvent& event) {
  wxWindow* focus = FindFocus();
  if (CommandFromWxId(event.GetId()) == ID_EDIT_UNDO && !IsEditControl(focus)) {
    event.Skip();
    return;
  }
  if (!IsEditControl(focus)) {
    if (focus == results_ && CommandFromWxId(event.GetId()) == ID_EDIT_COPY) TakeMatch();
    return;
  }
  auto* edit = static_cast<wxTextCtrl*>(focus);
  switch (CommandFromWxId(event.GetId())) {
    case ID_EDIT_COPY: edit->Copy(); break;
    case ID_EDIT_CUT: edit->Cut(); break;
    case ID_EDIT_PASTE: edit->Paste(); break;
    case ID_EDIT_UNDO: edit->Undo(); break;
    default: break;
  }
}
