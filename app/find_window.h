// CFindWindow: the Find window (Edit, Find; Ctrl+F), beside the main
// window while the translator works. It finds the entries whose source and
// target hold a text (as words, a phrase or a regular expression), of a
// type and ID, and lists them a page at a time, so that a search that
// finds most of a large TM answers at once. An entry found can be edited
// or deleted there; Delete All Found deletes what the search finds, and
// Replace replaces a text in it, each after showing every change.
//
// It is a view of the document: after any change of the TM (its own, an
// Undo in the main window) it lists the page again.

#ifndef TARVENNA_APP_FIND_WINDOW_H_
#define TARVENNA_APP_FIND_WINDOW_H_

#include <vector>

#include <wx/dialog.h>

#include "app/document_base.h"
#include "engine/translation_memory.h"

class CEntryTable;
class CTarvennaDoc;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CFindWindow : public wxDialog, public CViewBase {
 public:
  static constexpr size_t kPageSize = 100;

  CFindWindow(wxWindow* parent, CTarvennaDoc* document);

  void OnInitialUpdate() override;
  void OnUpdate() override;

  // Runs the search the fields describe, from its first page.
  void Find();
  void ShowPage(size_t page);
  size_t page() const { return page_; }
  // The entries the page lists.
  const std::vector<EntryId>& listed() const { return listed_; }
  CEntryTable* table() const { return table_; }

 private:
  void Build();
  wxButton* AddButton(wxSizer* row, int id, int label_id);
  // The search of the fields, in the TM's encoding; false (said) when the
  // TM cannot hold a text of them.
  bool ReadFilter(SearchFilter* filter);
  bool HasSearch() const;
  EntryId SelectedId() const;
  void OnFind(wxCommandEvent& event);
  void OnPrevious(wxCommandEvent& event);
  void OnNext(wxCommandEvent& event);
  void OnEdit(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnDeleteAll(wxCommandEvent& event);
  void OnReplace(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnUpdateButtons(wxUpdateUIEvent& event);
  void OnTableKey(wxKeyEvent& event);
  TranslationMemory* Tm() const;

  CTarvennaDoc* doc_;
  wxTextCtrl* source_ = nullptr;
  wxTextCtrl* target_ = nullptr;
  wxRadioButton* words_ = nullptr;
  wxRadioButton* phrase_ = nullptr;
  wxRadioButton* regex_ = nullptr;
  wxCheckBox* match_case_ = nullptr;
  wxTextCtrl* type_ = nullptr;
  wxTextCtrl* id_ = nullptr;
  CEntryTable* table_ = nullptr;
  wxStaticText* page_text_ = nullptr;

  SearchFilter filter_;  // of the last Find
  bool searched_ = false;
  size_t page_ = 0;
  bool more_ = false;  // entries follow the page
  std::vector<EntryId> listed_;
};

#endif  // TARVENNA_APP_FIND_WINDOW_H_
