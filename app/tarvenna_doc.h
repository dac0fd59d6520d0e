// CTarvennaDoc: the TM document. It owns the TM the program has open, if
// any, and turns the TM commands into TM operations, with the dialogs,
// questions, status texts and messages around them: New, Open, Add An
// Entry, Import Entries From Text File, Export To OpenTag and Export To TMX
// (File menu); Find, Edit Entry, Delete Entry and the clean-ups (Edit
// menu, the hit list and the Find window); Undo and Redo of those.
//
// The document keeps nothing besides the TM, the query's settings and the
// history of the TM's changes (for Undo, until another TM is opened or
// the program closes): its path name and title say which TM is open. Every
// command that changes the TM saves it before it returns, so there is
// never anything to save on the way out.

#ifndef TARVENNA_APP_TARVENNA_DOC_H_
#define TARVENNA_APP_TARVENNA_DOC_H_

#include <functional>
#include <memory>
#include <string>

#include <wx/cmdproc.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "app/document_base.h"
#include "app/find_window.h"
#include "app/tm_commands.h"
#include "engine/translation_memory.h"
#include "maintenance/cleanup.h"

class wxCommandEvent;
class wxUpdateUIEvent;

class CTarvennaDoc : public CDocumentBase {
 public:
  CTarvennaDoc();

  // The open TM; null when none is.
  TranslationMemory* GetTm() { return tm_.get(); }
  // The threshold and mode of the view's queries, kept across TMs.
  QueryOptions& GetQueryOptions() { return query_options_; }

  bool OnNewDocument() override;
  bool OnOpenDocument(const wxString& path) override;

  // The history of the open TM's changes, for Undo and Redo.
  wxCommandProcessor& GetCommands() { return commands_; }

  // Asks, showing the entry, and deletes it. `owner`: the window the
  // question belongs to.
  bool DeleteEntry(EntryId id, wxWindow* owner);
  // Shows the entry in the Add dialog, titled for editing, and replaces it
  // with what the user typed there.
  bool EditEntry(EntryId id, wxWindow* owner);

  using Cleanup = std::function<CleanupReport(TranslationMemory&, const CleanupOptions&)>;
  // A clean-up as the user runs it: its dry run, with progress the user
  // can cancel; every change it would make, for the user to apply or not;
  // then the clean-up itself, with progress, as one change to undo.
  // `name_id` names it; `replacing`: it edits entries rather than deletes.
  bool RunCleanup(const Cleanup& cleanup, int name_id, bool replacing, wxWindow* owner);

  // The Find window, opened if need be.
  CFindWindow* ShowFindWindow();

  // A TM file another program was writing to is opened read-only, if the
  // user agrees: queries and exports work, changes are disabled.
  bool IsReadOnly() const override;
  // A TM open read-only is opened again once the other program has saved
  // it since, so that a query sees what was added there. True when it
  // was.
  bool CatchUpWithOtherWriter();

 private:
  struct ExportKind;

  void OnAddEntry(wxCommandEvent& event);
  void OnImportEntries(wxCommandEvent& event);
  void OnPretranslate(wxCommandEvent& event);
  void OnExportOpenTag(wxCommandEvent& event);
  void OnExportTmx(wxCommandEvent& event);
  void OnUpdateTmCommand(wxUpdateUIEvent& event);
  void OnUpdateChangingCommand(wxUpdateUIEvent& event);
  void OnFind(wxCommandEvent& event);
  void OnRemoveDuplicates(wxCommandEvent& event);
  void OnRemoveUntranslated(wxCommandEvent& event);
  void OnInconsistent(wxCommandEvent& event);
  void OnUndo(wxCommandEvent& event);
  void OnRedo(wxCommandEvent& event);
  void OnUpdateUndo(wxUpdateUIEvent& event);
  void OnUpdateRedo(wxUpdateUIEvent& event);

  TmCommandContext CommandContext();
  // Forgets the history: another TM is open, or none.
  void ForgetChanges();

  void Export(const ExportKind& kind);
  // Opens the TM; on failure says why and shows no TM.
  bool OpenStore(const wxString& path);
  bool OpenReadOnlyIfWanted(const std::string& name);
  // The bytes that change with every save of a TM file: its header and
  // size. Empty when the file cannot be read.
  std::string SavedState() const;
  // Makes the new TM, replacing the file at `path` when `replace`; on
  // failure says why and shows the TM open before, if any.
  bool CreateStore(const wxString& path, const std::string& sourceLocale,
                   const std::string& targetLocale, const std::string& encoding,
                   bool replace);
  void EndNewAsCancelled();

  std::unique_ptr<TranslationMemory> tm_;
  QueryOptions query_options_;
  wxCommandProcessor commands_;
  wxWeakRef<CFindWindow> find_window_;
  bool first_call_ = true;
  std::string read_only_state_;  // SavedState() when opened read-only
};

#endif  // TARVENNA_APP_TARVENNA_DOC_H_
