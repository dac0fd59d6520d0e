// CTarvennaDoc: the TM document. It owns the TM the program has open, if
// any, and turns the File menu's TM commands into TM operations, with the dialogs, questions, status texts and messages around
// them: New, Open, Add An Entry, Import Entries From Text File, Export To
// OpenTag and Export To TMX.
//
// The document keeps nothing besides the TM and the query's settings: its
// path name and title say which TM is open. Every command that changes the TM saves it before it
// returns, so there is never anything to save on the way out.

#ifndef TARVENNA_APP_TARVENNA_DOC_H_
#define TARVENNA_APP_TARVENNA_DOC_H_

#include <wx/string.h>

#include "app/document_base.h"
#include <memory>
#include <string>

#include "engine/translation_memory.h"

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

 private:
  struct ExportKind;

  void OnAddEntry(wxCommandEvent& event);
  void OnImportEntries(wxCommandEvent& event);
  void OnExportOpenTag(wxCommandEvent& event);
  void OnExportTmx(wxCommandEvent& event);
  void OnUpdateTmCommand(wxUpdateUIEvent& event);

  void Export(const ExportKind& kind);
  // Opens the TM; on failure says why and shows no TM.
  bool OpenStore(const wxString& path);
  // Makes the new TM, replacing the file at `path` when `replace`; on
  // failure says why and shows the TM open before, if any.
  bool CreateStore(const wxString& path, const std::string& sourceLocale,
                   const std::string& targetLocale, const std::string& encoding,
                   bool replace);
  void EndNewAsCancelled();

  std::unique_ptr<TranslationMemory> tm_;
  QueryOptions query_options_;
  bool first_call_ = true;
};

#endif  // TARVENNA_APP_TARVENNA_DOC_H_
