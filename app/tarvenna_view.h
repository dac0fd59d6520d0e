// CTarvennaView: the query form that fills the main window (template 101).
// The user types a text, sets the threshold (1 to 100, with arrows), the
// concordance switch and whether it looks in the targets, and queries the
// open TM; the hits are listed best first, and the selected hit's source
// text, target text and source key are shown: the source marked where it
// differs from the query (what made its score), the target with the
// query's numbers where the hit differs only in them (View menu, both). The selected hit can be
// edited or deleted (Edit menu, context menu, Delete key). The view also
// carries out Undo, Cut, Copy and Paste for the edit field that has the
// focus (Undo elsewhere undoes the TM's last change), and stretches its
// fields as the window grows.
//
// It keeps no TM data of its own: it queries the document's TM, and writes
// the threshold and mode into the document's query settings.

#ifndef TARVENNA_APP_TARVENNA_VIEW_H_
#define TARVENNA_APP_TARVENNA_VIEW_H_

#include <string>

#include <wx/panel.h>

#include "app/document_base.h"
#include "engine/translation_memory.h"

class CMainFrame;
class CResultList;
class CTarvennaDoc;
class CUpDownControl;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CTarvennaView : public wxPanel, public CViewBase {
 public:
  CTarvennaView(CMainFrame* frame, CTarvennaDoc* document);

  void OnInitialUpdate() override;
  void OnUpdate() override;

  // Runs the query with the form's text, threshold and mode.
  void OnQuery();
  // Shows the selected hit in the three panes.
  void OnSelchangeResults();
  void TakeMatch();
  void OnTakeMatch(wxCommandEvent& event);
  void OnCopySource(wxCommandEvent& event);
  void OnUpdateHitCommand(wxUpdateUIEvent& event);
  void PutOnClipboard(const wxString& text, int said);
  void ShowHistory();

  // Whether `window` is an edit field, the target of the Edit commands.
  static bool IsEditControl(wxWindow* window);

  CResultList* GetResultList() const { return results_; }

 private:
  void AttachControls();
  void OnSize(wxSizeEvent& event);
  void OnQueryButton(wxCommandEvent& event);
  void OnResultSelected(wxCommandEvent& event);
  void OnResultDoubleClicked(wxCommandEvent& event);
  void OnConcordanceClicked(wxCommandEvent& event);
  void OnKillfocusThreshold(wxFocusEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnUpdateEditCommand(wxUpdateUIEvent& event);
  void OnEditCommand(wxCommandEvent& event);
  void OnEditEntry(wxCommandEvent& event);
  void OnDeleteEntry(wxCommandEvent& event);
  void OnUpdateEntryCommand(wxUpdateUIEvent& event);
  void OnResultsContextMenu(wxContextMenuEvent& event);
  void OnResultsKey(wxKeyEvent& event);
  void OnToggleView(wxCommandEvent& event);
  void ShowTargetsInList(bool show);
  void ShowEntryCount();
  void OnCountChanged() override { ShowEntryCount(); }
  void MarkConcordanceWords();
  void OnUpdateToggleView(wxUpdateUIEvent& event);
  // The panes' texts for the selected hit, with their marks.
  void ShowSourcePane(const TmEntry& entry);
  void ShowTargetPane(const TmEntry& entry);
  // The ID of the selected hit's entry; not valid when none is selected.
  EntryId SelectedId() const;
  CTarvennaDoc* Doc() const;

  // Takes a threshold typed but not yet taken over: 1 to 100, as leaving
  // the field does.
  void ApplyTypedThreshold();
  // The entry of the selected hit; false when none is, or it cannot be read.
  bool SelectedEntry(TmEntry* entry) const;
  void ClearPanes();
  void StretchControls(int dx, int dy);
  TranslationMemory* Tm() const;
  QueryOptions* Options() const;

  CMainFrame* frame_;
  wxTextCtrl* query_ = nullptr;
  wxTextCtrl* threshold_ = nullptr;
  CUpDownControl* threshold_arrows_ = nullptr;
  wxCheckBox* concordance_ = nullptr;
  wxCheckBox* in_targets_ = nullptr;
  wxStaticText* entry_count_ = nullptr;
  wxStaticText* match_count_ = nullptr;
  wxTextCtrl* source_key_ = nullptr;
  wxTextCtrl* source_text_ = nullptr;
  wxTextCtrl* target_text_ = nullptr;
  wxStaticBitmap* logo_ = nullptr;
  CResultList* results_ = nullptr;

  // The query the list answers, in the TM's encoding, and how it was made.
  std::string last_query_;
  QueryOptions last_options_;
  bool mark_differences_ = true;
  bool adapt_numbers_ = true;
  // The target as the pane shows it (adapted or not, never marked up),
  // which a double-click copies.
  wxString shown_target_;
  bool adaptation_said_ = false;  // on the status bar
  bool history_said_ = false;     // on the status bar
  bool clipboard_said_ = false;   // on the status bar

  int last_width_ = 0;
  int last_height_ = 0;
  bool initialised_ = false;
};

#endif  // TARVENNA_APP_TARVENNA_VIEW_H_
