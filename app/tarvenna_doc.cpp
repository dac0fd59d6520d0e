#include "app/tarvenna_doc.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/add_entry_dlg.h"
#include "app/change_preview_dlg.h"
#include "app/file_encoding_choice.h"
#include "app/main_frame.h"
#include "app/new_tm_dlg.h"
#include "app/platform/cancellable_progress.h"
#include "app/platform/long_operation.h"
#include "app/platform/message_box.h"
#include "app/platform/resource_strings.h"
#include "app/platform/tm_text.h"
#include "app/platform/user_settings.h"
#include "app/saving_progress.h"
#include "engine/env.h"
#include "engine/tm_format.h"
#include "interchange/export_opentag.h"
#include "interchange/export_tmx.h"
#include "interchange/export_file.h"
#include "interchange/export_tmx14.h"
#include "app/pretranslate_command.h"
#include "documents/document_import.h"
#include "interchange/same_file.h"
#include "maintenance/duplicates.h"
#include "maintenance/inconsistent_translations.h"
#include "maintenance/untranslated.h"
#include "res/cleanup_texts.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"
#include "shared_tm/open_any_tm.h"
#include "shared_tm/shared_tm_address.h"

namespace {

const char kToolName[] = "Tarvenna";
const char kToolVersion[] = "1.00";
// The user's last choice of encoding for a new TM.
const char kSettingsSection[] = "Settings";
const char kNewTmEncodingEntry[] = "NewTmEncoding";

// Paths reach the engine in the file system's own encoding: its bytes on
// POSIX, UTF-8 on Windows (where the engine opens files by their wide
// names, so that a path in any script opens).
std::string FileSystemPath(const wxString& path) {
#ifdef _WIN32
  return std::string(path.utf8_str());
#else
  const wxCharBuffer bytes = path.fn_str();
  return bytes.data() ? std::string(bytes.data()) : std::string();
#endif
}

wxString FromFileSystemPath(const std::string& path) {
#ifdef _WIN32
  return wxString::FromUTF8(path.c_str());
#else
  return wxString(path.c_str(), *wxConvFileName);
#endif
}

bool FileExists(const wxString& path) {
  return ::FileExists(Env::Default(), FileSystemPath(path));
}

// Paths are shown to the user as UTF-8 text.
std::string DisplayPath(const wxString& path) {
  return std::string(path.utf8_str());
}

void ShowWarning(const std::string& utf8) {
  AppMessageBox(wxString::FromUTF8(utf8), wxICON_WARNING);
}

// A name typed without an extension gets the dialog's default one.
wxString WithDefaultExtension(const wxString& path, const char* extension) {
  wxFileName name(path);
  if (!name.HasExt()) name.SetExt(extension);
  return name.GetFullPath();
}

// The main window, which the TM commands' dialogs and busy state belong to.
wxFrame* MainFrame() {
  return wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame) : nullptr;
}

struct ChosenFile {
  wxString path;  // empty when cancelled
  int filter = 0;  // which of the dialog's file types was chosen
};

// Runs a file dialog as the TM commands do: no initial name, no question
// before replacing a file.
ChosenFile ChooseFile(int title_id, const wxString& wildcard,
                      const char* extension, long mode,
                      wxFileDialogCustomizeHook* customize = nullptr) {
  wxFileDialog dialog(MainFrame(), LoadResourceString(title_id),
                      wxEmptyString, wxEmptyString, wildcard, mode);
  if (customize) dialog.SetCustomizeHook(*customize);
  if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty()) return {};
  return {WithDefaultExtension(dialog.GetPath(), extension), dialog.GetFilterIndex()};
}

// An import's or export's progress, shown in the status bar as it goes and
// in a window with a Cancel button once it takes more than a moment;
// `alsoShow` tells the views what else changed.
ProgressCallback ShowingProgress(CLongOperation& busy, CCancellableProgress& cancel,
                                 const std::function<void()>& alsoShow = {}) {
  return [&busy, &cancel, alsoShow](const ProgressReport& progress) {
    busy.Progress(progress.done, progress.Percent());
    if (alsoShow) alsoShow();
    return progress.whole > 0 ? cancel.Update(progress.part, progress.whole)
                              : cancel.Update(progress.done, 0);
  };
}

// Opens the TM `name` and readies what its queries need: a large TM takes
// a moment to open, and its first query should take no longer than the
// next ones, so that work is done here, while the user waits for the TM
// anyway. The window stays alive meanwhile, with the share read in the
// status bar and, after a moment, in a window whose Cancel leaves the TM
// unopened (kCancelled) and as it was.
bool OpenReadyForQueries(const std::string& name, TmOpenOptions options,
                         std::unique_ptr<TranslationMemory>* tm, TmFailure* failure) {
  CLongOperation busy(MainFrame(), IDS_OPENING_TM);
  CCancellableProgress cancel(MainFrame(), LoadResourceString(IDS_COMMAND_OPEN),
                              LoadResourceString(IDS_OPENING_TM));
  const LoadProgress progress = [&busy, &cancel](uint64_t done, uint64_t whole) {
    return ShowProgress(busy, cancel, done, whole);
  };
  options.progress = progress;
  std::unique_ptr<TranslationMemory> opened;
  if (OpenAnyTm(name, options, &opened, failure) != OpenResult::kOpened) return false;
  if (!opened->PrepareQueries(progress)) {
    *failure = TmFailure();
    failure->cause = TmFailure::Cause::kOpen;
    failure->openResult = OpenResult::kCancelled;
    failure->path = name;
    return false;
  }
  *tm = std::move(opened);
  return true;
}

wxString FormatWithPath(int id, const wxString& path) {
  return wxString::Format(LoadResourceString(id), path);
}

}  // namespace

struct CTarvennaDoc::ExportKind {
  int title_id;
  wxString wildcard;
  const char* extension;
  int status_id;
  // Writes the document of the file type chosen in the dialog.
  ExportReport (*write)(TranslationMemory& tm, const std::string& file, int filter,
                        const ProgressCallback& progress);
};

CTarvennaDoc::CTarvennaDoc() {
  Bind(wxEVT_MENU, &CTarvennaDoc::OnAddEntry, this, WxCommandId(ID_FILE_ADD_ENTRY));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnExportOpenTag, this,
       WxCommandId(ID_FILE_EXPORT_OPENTAG));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnExportTmx, this, WxCommandId(ID_FILE_EXPORT_TMX));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnImportEntries, this,
       WxCommandId(ID_FILE_IMPORT_ENTRIES));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnPretranslate, this, WxCommandId(ID_FILE_PRETRANSLATE));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnFind, this, WxCommandId(ID_EDIT_FIND));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnRemoveDuplicates, this, WxCommandId(ID_CLEANUP_DUPLICATES));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnRemoveUntranslated, this,
       WxCommandId(ID_CLEANUP_UNTRANSLATED));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnInconsistent, this, WxCommandId(ID_CLEANUP_INCONSISTENT));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnUndo, this, WxCommandId(ID_EDIT_UNDO));
  Bind(wxEVT_MENU, &CTarvennaDoc::OnRedo, this, WxCommandId(ID_EDIT_REDO));
  Bind(wxEVT_UPDATE_UI, &CTarvennaDoc::OnUpdateUndo, this, WxCommandId(ID_EDIT_UNDO));
  Bind(wxEVT_UPDATE_UI, &CTarvennaDoc::OnUpdateRedo, this, WxCommandId(ID_EDIT_REDO));
  for (int command : {ID_FILE_PRETRANSLATE, ID_FILE_EXPORT_OPENTAG, ID_FILE_EXPORT_TMX,
                      ID_EDIT_FIND, ID_CLEANUP_INCONSISTENT}) {
    Bind(wxEVT_UPDATE_UI, &CTarvennaDoc::OnUpdateTmCommand, this, WxCommandId(command));
  }
  for (int command : {ID_FILE_ADD_ENTRY, ID_FILE_IMPORT_ENTRIES, ID_CLEANUP_DUPLICATES,
                      ID_CLEANUP_UNTRANSLATED}) {
    Bind(wxEVT_UPDATE_UI, &CTarvennaDoc::OnUpdateChangingCommand, this, WxCommandId(command));
  }
}

bool CTarvennaDoc::OnNewDocument() {
  // The New the program runs at start-up without a TM asks nothing.
  if (first_call_) {
    first_call_ = false;
    ClearPathName();
    return true;
  }
  CNewTmDlg dialog;
  const wxString remembered = ReadUserSetting(kSettingsSection, kNewTmEncodingEntry);
  if (!remembered.empty()) dialog.m_encoding = std::string(remembered.utf8_str());
  if (dialog.ShowModal() != wxID_OK) {
    EndNewAsCancelled();
    return true;
  }
  WriteUserSetting(kSettingsSection, kNewTmEncodingEntry,
                   wxString::FromUTF8(dialog.m_encoding));
  const wxString path = dialog.m_tmPath;
  const bool replace = FileExists(path);
  if (replace && AppMessageBox(FormatWithPath(IDS_FILE_EXISTS, path),
                               wxICON_WARNING | wxYES_NO) != wxID_YES) {
    EndNewAsCancelled();
    return true;
  }
  return CreateStore(path, dialog.m_sourceLocale, dialog.m_targetLocale,
                     dialog.m_encoding, replace);
}

bool CTarvennaDoc::CreateStore(const wxString& path, const std::string& sourceLocale,
                               const std::string& targetLocale,
                               const std::string& encoding, bool replace) {
  const std::string bytes = FileSystemPath(path);
  // The open TM itself is closed first: it would go on being written to
  // after it was replaced.
  const bool closed = tm_ && IsSameFile(bytes, tm_->Name());
  ForgetChanges();
  if (closed) {
    tm_.reset();
    ClearPathName();
    UpdateAllViews();
  }
  tm_.reset();
  ClearPathName();
  TmOpenOptions options;
  options.writable = options.createIfMissing = true;
  options.replaceExisting = replace;
  options.forNew = TmInfo{sourceLocale, targetLocale, encoding};
  TmFailure failure;
  if (TranslationMemory::Open(bytes, options, &tm_, &failure) == OpenResult::kOpened) {
    SetPathName(path);
    return true;
  }
  // Nothing was replaced: a TM closed for it is open again.
  ShowWarning(OpenFailureText(failure));
  TmOpenOptions again;
  again.writable = true;
  if (closed && TranslationMemory::Open(bytes, again, &tm_) == OpenResult::kOpened) {
    SetPathName(path, false);
    EndNewAsCancelled();
    UpdateAllViews();
    return true;
  }
  // Any other TM open before has been closed: the document holds none now.
  ClearPathName();
  SetTitle(LoadDocString(kDocName));
  UpdateAllViews();
  return false;
}

void CTarvennaDoc::EndNewAsCancelled() {
  // The framework gave the document its default title for the New; the TM
  // that stays open takes its title back, its path as the TM has it.
  if (!tm_) return;
  SetTitle(IsSharedTmAddress(tm_->Name()) ? wxString::FromUTF8(DisplayAddress(tm_->Name()))
                                          : FromFileSystemPath(tm_->Name()));
}

bool CTarvennaDoc::OnOpenDocument(const wxString& path) {
  if (IsSharedTmAddress(path.utf8_string())) {
    if (!OpenStore(path)) return false;
    first_call_ = false;
    return true;
  }
  std::unique_ptr<File> file;
  const Status status =
      Env::Default()->OpenFile(FileSystemPath(path), false, true, &file);
  if (!status.ok()) {
    // Nothing to open: the TM open before stays open.
    AppMessageBox(wxString::Format(LoadResourceString(IDS_CANNOT_READ_FILE), path,
                                   wxString::FromUTF8(status.message())),
                  wxICON_WARNING);
    return false;
  }
  file.reset();
  if (!OpenStore(path)) return false;
  first_call_ = false;
  return true;
}

bool CTarvennaDoc::OpenStore(const wxString& path) {
  // The TM open before is closed first: it may be this very one, which
  // another writer could not open.
  ForgetChanges();
  tm_.reset();
  TmOpenOptions options;
  options.writable = true;
  TmFailure failure;
  const std::string name = IsSharedTmAddress(path.utf8_string()) ? path.utf8_string()
                                                                 : FileSystemPath(path);
  if (OpenReadyForQueries(name, options, &tm_, &failure)) {
    // A damaged journal the TM did not need was kept aside: the user should
    // know it is there.
    const std::string notice = SetAsideJournalText(tm_->SetAsideJournal());
    if (!notice.empty()) AppMessageBox(wxString::FromUTF8(notice), wxICON_INFORMATION);
    return true;
  }
  if (failure.openResult == OpenResult::kInUse && !IsSharedTmAddress(name)) {
    if (OpenReadOnlyIfWanted(name)) return true;
  } else if (failure.openResult != OpenResult::kCancelled) {  // the user who cancelled knows
    ShowWarning(OpenFailureText(failure));
  }
  // The TM open before has been closed: the document holds none now.
  ClearPathName();
  SetTitle(LoadDocString(kDocName));
  UpdateAllViews();
  return false;
}

// A TM file another program writes to can still be read: queries and
// exports need no more. True once it is open so, the user having agreed.
bool CTarvennaDoc::OpenReadOnlyIfWanted(const std::string& name) {
  if (AppMessageBox(FormatWithPath(IDS_TM_IN_USE_OPEN_READ_ONLY, FromFileSystemPath(name)),
                    wxICON_QUESTION | wxYES_NO) != wxID_YES) {
    return false;
  }
  TmOpenOptions options;
  TmFailure again;
  if (!OpenReadyForQueries(name, options, &tm_, &again)) {
    if (again.openResult != OpenResult::kCancelled) ShowWarning(OpenFailureText(again));
    return false;
  }
  read_only_state_ = SavedState();
  return true;
}

std::string CTarvennaDoc::SavedState() const {
  std::unique_ptr<File> file;
  FileInfo info;
  if (!tm_ || !Env::Default()->OpenFile(tm_->Name(), false, true, &file).ok() ||
      !file->Info(&info).ok()) {
    return std::string();
  }
  std::string state(kTmHeaderSize, '\0');
  size_t read = 0;
  if (!file->Read(0, state.size(), reinterpret_cast<uint8_t*>(&state[0]), &read).ok()) {
    return std::string();
  }
  state.resize(read);
  return state + std::to_string(info.size);
}

bool CTarvennaDoc::CatchUpWithOtherWriter() {
  if (!IsReadOnly()) return false;
  const std::string now = SavedState();
  if (now.empty() || now == read_only_state_) return false;
  const std::string name = tm_->Name();
  std::unique_ptr<TranslationMemory> again;
  if (OpenAnyTm(name, TmOpenOptions(), &again) != OpenResult::kOpened) return false;
  tm_ = std::move(again);
  read_only_state_ = now;
  return true;
}

void CTarvennaDoc::OnAddEntry(wxCommandEvent&) {
  if (!tm_) return;
  CAddEntryDlg dialog(tm_->Info().encoding);
  if (dialog.ShowModal() != wxID_OK) return;
  TmEntry entry;
  entry.source = dialog.m_source;
  entry.target = dialog.m_target;
  entry.type = dialog.m_type;
  entry.id = dialog.m_id;
  entry.x = dialog.m_x;
  entry.y = dialog.m_y;
  entry.cx = dialog.m_cx;
  entry.cy = dialog.m_cy;
  TranslationMemory* tm = tm_.get();
  const AddOutcome outcome = WithSavingShown(tm, MainFrame(), [&] { return tm->Add(entry); });
  switch (outcome) {
    case AddOutcome::kError:
      ShowWarning(ChangeFailureText(tm_->LastFailure()));
      break;
    case AddOutcome::kEmpty:
      AppMessageBox(wxString::FromUTF8(EmptyEntryText(entry.source)), wxICON_WARNING);
      break;
    case AddOutcome::kAlreadyPresent:
      AppMessageBox(IDS_ENTRY_EXISTS, wxICON_WARNING);
      break;
    case AddOutcome::kAdded:
      break;
  }
  // A failed add has already said why; the save has nothing to add to it.
  if (!WithSavingShown(tm, MainFrame(), [&] { return tm->Commit(); }) &&
      outcome != AddOutcome::kError) {
    ShowWarning(ChangeFailureText(tm_->LastFailure()));
  }
  UpdateAllViews();
}

void CTarvennaDoc::OnImportEntries(wxCommandEvent&) {
  if (!tm_) return;
  if (AppMessageBox(IDS_IMPORT_EXPLANATION, wxICON_INFORMATION | wxYES_NO) !=
      wxID_YES) {
    return;
  }
  // A TMX, XLIFF or PO document is known by its content, whichever type
  // was chosen; a tab-delimited file is read in the encoding chosen below
  // the files.
  CFileEncodingChoice encoding;
  const wxString path =
      ChooseFile(IDS_IMPORT_TITLE,
                 FileDialogWildcard(IDS_IMPORT_FILTER, IDS_IMPORT_MORE_FILTERS), "txt",
                 wxFD_OPEN, &encoding)
          .path;
  if (path.empty()) return;

  // The window stays alive meanwhile: it repaints, shows the entries
  // counted so far, and offers a Cancel that takes back all the import
  // added.
  CLongOperation busy(MainFrame(), IDS_IMPORTING);
  ImportReport report;
  {
    CCancellableProgress cancel(MainFrame(), LoadResourceString(IDS_COMMAND_IMPORT),
                                LoadResourceString(IDS_IMPORTING));
    CSavingProgress saving(tm_.get(), busy, cancel);
    report = ImportFile(*tm_, FileSystemPath(path),
                        ShowingProgress(busy, cancel, [this] { CountChangedInAllViews(); }),
                        encoding.chosen());
  }
  busy.End();
  AppMessageBox(wxString::FromUTF8(ImportReportText(report,
                                                    DisplayPath(path),
                                                    tm_->Info().encoding)),
                report.ok() || report.result == ImportResult::kCancelled ? wxICON_INFORMATION
                                                                         : wxICON_WARNING);
  UpdateAllViews();
}

void CTarvennaDoc::OnPretranslate(wxCommandEvent&) {
  if (tm_) PretranslateDocument(*tm_, MainFrame());
}

void CTarvennaDoc::OnExportOpenTag(wxCommandEvent&) {
  Export({IDS_OPENTAG_TITLE, FileDialogWildcard(IDS_OPENTAG_FILTER), "otf",
          IDS_EXPORTING_OPENTAG,
          [](TranslationMemory& tm, const std::string& file, int,
             const ProgressCallback& progress) {
            return ExportOpenTag(tm, file, kToolName, true, progress);
          }});
}

// TMX 1.1 is the first type of the dialog; TMX 1.4b, in UTF-8, the second.
void CTarvennaDoc::OnExportTmx(wxCommandEvent&) {
  Export({IDS_TMX_TITLE, FileDialogWildcard(IDS_TMX_FILTER, IDS_TMX14_FILTER), "tmx",
          IDS_EXPORTING_TMX,
          [](TranslationMemory& tm, const std::string& file, int filter,
             const ProgressCallback& progress) {
            return filter == 1 ? ExportTmx14(tm, file, kToolName, kToolVersion,
                                             true, progress)
                               : ExportTmx(tm, file, kToolName, kToolVersion,
                                           true, progress);
          }});
}

void CTarvennaDoc::Export(const ExportKind& kind) {
  if (!tm_) return;
  const ChosenFile chosen =
      ChooseFile(kind.title_id, kind.wildcard, kind.extension, wxFD_SAVE);
  const wxString& path = chosen.path;
  if (path.empty()) return;
  const std::string bytes = FileSystemPath(path);
  // Writing the document over the TM it is read from would destroy the TM,
  // and over any other TM or journal that one.
  if (IsSameFile(bytes, tm_->Name())) {
    AppMessageBox(FormatWithPath(IDS_EXPORT_OVER_TM, path), wxICON_WARNING);
    return;
  }
  if (IsTmOrJournal(tm_->env(), bytes)) {
    AppMessageBox(FormatWithPath(IDS_EXPORT_OVER_ANOTHER_TM, path), wxICON_WARNING);
    return;
  }
  // Any other file is replaced only when the user says so.
  if (FileExists(path) &&
      AppMessageBox(FormatWithPath(IDS_FILE_EXISTS, path), wxYES_NO | wxICON_WARNING) !=
          wxID_YES) {
    return;
  }
  CLongOperation busy(MainFrame(), kind.status_id);
  ExportReport report;
  {
    CCancellableProgress cancel(MainFrame(), LoadResourceString(kind.title_id),
                                LoadResourceString(kind.status_id));
    report = kind.write(*tm_, bytes, chosen.filter, ShowingProgress(busy, cancel));
  }
  busy.End();
  if (report.result == ExportResult::kCancelled) {
    AppMessageBox(wxString::FromUTF8(ExportFailureText(report, DisplayPath(path))),
                  wxICON_INFORMATION);
    return;
  }
  if (!report.ok()) {
    ShowWarning(ExportFailureText(report, DisplayPath(path)));
    return;
  }
  const std::string notice = ExportNoticeText(report, DisplayPath(path));
  if (!notice.empty()) ShowWarning(notice);
}

void CTarvennaDoc::OnUpdateTmCommand(wxUpdateUIEvent& event) {
  event.Enable(tm_ != nullptr);
}

void CTarvennaDoc::OnUpdateChangingCommand(wxUpdateUIEvent& event) {
  event.Enable(tm_ != nullptr && !IsReadOnly());
}

bool CTarvennaDoc::IsReadOnly() const { return tm_ && !tm_->IsWritable(); }


void CTarvennaDoc::ForgetChanges() { commands_.ClearCommands(); }

TmCommandContext CTarvennaDoc::CommandContext() {
  TmCommandContext context;
  context.tm = [this] { return tm_.get(); };
  context.warn = [](const std::string& utf8) { ShowWarning(utf8); };
  context.changed = [this] { UpdateAllViews(); };
  context.frame = MainFrame();
  return context;
}

bool CTarvennaDoc::DeleteEntry(EntryId id, wxWindow* owner) {
  TmEntry entry;
  if (!tm_) return false;
  if (!tm_->Get(id, &entry)) {
    ShowWarning(FormatString(IDS_ENTRY_GONE, {}));
    return false;
  }
  const TmText text(tm_->Info().encoding);
  const wxString question = wxString::Format(LoadResourceString(IDS_CONFIRM_DELETE),
                                             text.ToWx(entry.source), text.ToWx(entry.target));
  if (AppMessageBox(question, wxICON_QUESTION | wxYES_NO, owner) != wxID_YES) return false;
  return commands_.Submit(new DeleteEntryCommand(CommandContext(), id));
}

bool CTarvennaDoc::EditEntry(EntryId id, wxWindow* owner) {
  TmEntry entry;
  if (!tm_) return false;
  if (!tm_->Get(id, &entry)) {
    ShowWarning(FormatString(IDS_ENTRY_GONE, {}));
    return false;
  }
  CAddEntryDlg dialog(tm_->Info().encoding, owner);
  dialog.SetTitle(LoadResourceString(IDS_EDIT_ENTRY_TITLE));
  dialog.m_source = entry.source;
  dialog.m_target = entry.target;
  dialog.m_id = entry.id;
  dialog.m_type = entry.type;
  dialog.m_x = entry.x;
  dialog.m_y = entry.y;
  dialog.m_cx = entry.cx;
  dialog.m_cy = entry.cy;
  if (dialog.ShowModal() != wxID_OK) return false;
  TmEntry edited = entry;
  edited.source = dialog.m_source;
  edited.target = dialog.m_target;
  edited.id = dialog.m_id;
  edited.type = dialog.m_type;
  edited.x = dialog.m_x;
  edited.y = dialog.m_y;
  edited.cx = dialog.m_cx;
  edited.cy = dialog.m_cy;
  // Nothing changed: nothing to write, nothing to undo.
  if (edited == entry) return true;
  return commands_.Submit(new EditEntryCommand(CommandContext(), id, edited));
}

namespace {

// A row of the preview for each change: what happens, the entry's texts,
// and for an edit its new ones.
std::vector<std::vector<wxString>> PreviewRows(const CleanupReport& report, const TmText& text,
                                               bool replacing) {
  std::vector<std::vector<wxString>> rows;
  for (const CleanupChange& change : report.changes) {
    const int action = change.outcome == ChangeOutcome::kDuplicate ? IDS_ACTION_KEEP_DUPLICATE
                       : change.outcome == ChangeOutcome::kEmpty   ? IDS_ACTION_KEEP_NO_WORDS
                       : change.deletes                            ? IDS_ACTION_DELETE
                                                                   : IDS_ACTION_CHANGE;
    std::vector<wxString> row = {LoadResourceString(action), text.ToWx(change.before.source),
                                 text.ToWx(change.before.target)};
    if (replacing) {
      row.push_back(text.ToWx(change.after.source));
      row.push_back(text.ToWx(change.after.target));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

bool CTarvennaDoc::RunCleanup(const Cleanup& cleanup, int name_id, bool replacing,
                              wxWindow* owner) {
  if (!tm_) return false;
  const wxString name = LoadResourceString(name_id);
  CleanupOptions options;
  options.dryRun = true;
  CleanupReport planned;
  {
    CCancellableProgress progress(owner, name, LoadResourceString(IDS_CLEANUP_WORKING));
    options.progress = progress.Callback();
    // Edits are tried on the TM, which journals it.
    CSavingProgress saving(tm_.get(), MainFrame());
    planned = cleanup(*tm_, options);
  }
  if (!planned.ok()) {
    AppMessageBox(wxString::FromUTF8(CleanupReportText(planned, true, replacing)),
                  planned.result == CleanupResult::kCancelled ? wxICON_INFORMATION : wxICON_WARNING,
                  owner);
    return false;
  }
  if (planned.changes.empty()) {
    AppMessageBox(IDS_CLEANUP_NOTHING, wxICON_INFORMATION, owner);
    return false;
  }
  std::vector<int> headings = {IDS_COLUMN_ACTION, IDS_COLUMN_SOURCE, IDS_COLUMN_TARGET};
  if (replacing) headings.insert(headings.end(), {IDS_COLUMN_NEW_SOURCE, IDS_COLUMN_NEW_TARGET});
  CChangePreviewDlg preview(owner, name,
                            wxString::FromUTF8(CleanupReportText(planned, true, replacing)),
                            headings, PreviewRows(planned, TmText(tm_->Info().encoding), replacing),
                            true);
  if (preview.ShowModal() != wxID_OK) return false;

  options.dryRun = false;
  CleanupReport made;
  {
    CCancellableProgress progress(owner, name, LoadResourceString(IDS_CLEANUP_APPLYING));
    options.progress = progress.Callback();
    CSavingProgress saving(tm_.get(), MainFrame());
    made = cleanup(*tm_, options);
  }
  UpdateAllViews();
  const wxString summary = wxString::FromUTF8(CleanupReportText(made, false, replacing));
  if (!made.ok()) {
    AppMessageBox(summary, made.result == CleanupResult::kCancelled ? wxICON_INFORMATION
                                                                     : wxICON_WARNING,
                  owner);
    return false;
  }
  commands_.Submit(new CleanupCommand(CommandContext(), name, made.changes));
  AppMessageBox(summary + "\n\n" + wxString::Format(LoadResourceString(IDS_CLEANUP_DONE_TITLE), name),
                wxICON_INFORMATION, owner);
  return true;
}

CFindWindow* CTarvennaDoc::ShowFindWindow() {
  if (!find_window_) {
    find_window_ = new CFindWindow(MainFrame(), this);
  }
  find_window_->Show();
  find_window_->Raise();
  return find_window_.get();
}

void CTarvennaDoc::OnFind(wxCommandEvent&) {
  if (tm_) ShowFindWindow();
}

void CTarvennaDoc::OnRemoveDuplicates(wxCommandEvent&) {
  RunCleanup(RemoveDuplicates, IDS_COMMAND_REMOVE_DUPLICATES, false, MainFrame());
}

void CTarvennaDoc::OnRemoveUntranslated(wxCommandEvent&) {
  RunCleanup(RemoveUntranslated, IDS_COMMAND_REMOVE_UNTRANSLATED, false, MainFrame());
}

void CTarvennaDoc::OnInconsistent(wxCommandEvent&) {
  if (!tm_) return;
  InconsistencyReport report;
  {
    CCancellableProgress progress(MainFrame(), LoadResourceString(IDS_INCONSISTENT_TITLE),
                                  LoadResourceString(IDS_CLEANUP_WORKING));
    CleanupOptions options;
    options.progress = progress.Callback();
    report = FindInconsistentTranslations(*tm_, options);
  }
  if (report.result == CleanupResult::kCancelled) return;
  if (!report.ok()) {
    ShowWarning(FormatString(IDS_CLEANUP_UNREADABLE, {report.status.message()}));
    return;
  }
  if (report.groups.empty()) {
    AppMessageBox(IDS_INCONSISTENT_NONE, wxICON_INFORMATION);
    return;
  }
  // A source's entries one after the other, a blank row between sources.
  const TmText text(tm_->Info().encoding);
  std::vector<std::vector<wxString>> rows;
  for (const std::vector<HeldEntry>& group : report.groups) {
    if (!rows.empty()) rows.push_back({});
    for (const HeldEntry& held : group) {
      rows.push_back({text.ToWx(held.entry.source), text.ToWx(held.entry.target),
                      text.ToWx(held.entry.type)});
    }
  }
  CChangePreviewDlg list(MainFrame(), LoadResourceString(IDS_INCONSISTENT_TITLE),
                         wxString::FromUTF8(FormatString(IDS_INCONSISTENT_COUNT,
                                                         {std::to_string(report.groups.size())})),
                         {IDS_COLUMN_SOURCE, IDS_COLUMN_TARGET, IDS_COLUMN_TYPE}, std::move(rows),
                         false);
  list.ShowModal();
}

void CTarvennaDoc::OnUndo(wxCommandEvent&) { commands_.Undo(); }
void CTarvennaDoc::OnRedo(wxCommandEvent&) { commands_.Redo(); }

void CTarvennaDoc::OnUpdateUndo(wxUpdateUIEvent& event) {
  event.Enable(tm_ && commands_.CanUndo());
  event.SetText(commands_.GetUndoMenuLabel());
}

void CTarvennaDoc::OnUpdateRedo(wxUpdateUIEvent& event) {
  event.Enable(tm_ && commands_.CanRedo());
  event.SetText(commands_.GetRedoMenuLabel());
}
