#include "app/tarvenna_app.h"

#include <wx/cmdline.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "app/about_box.h"
#include "app/help_links.h"
#include "app/main_frame.h"
#include "app/platform/resource_strings.h"
#include "app/platform/resource_templates.h"
#include "app/platform/user_settings.h"
#include "app/recent_file_list.h"
#include "app/shared_tm_dlg.h"
#include "app/tarvenna_doc.h"
#include "app/tarvenna_view.h"
#include "engine/env.h"
#include "res/resource_ids.h"
#include "shared_tm/shared_tm_address.h"

namespace {

// Where the settings live: under this vendor, then the program's name.
const char kSettingsVendor[] = "Local AppWizard-Generated Applications";
const char kRecentFileSection[] = "Recent File List";
constexpr size_t kRecentFileCount = 6;
constexpr size_t kRecentFileDisplayChars = 30;

}  // namespace

CTarvennaApp::CTarvennaApp() {
  // Before the window system opens anything: a program started with a
  // standard stream closed must not open its TM where its messages go.
  KeepStandardStreamsOpen();
  UseStandardDocument();
  Bind(wxEVT_MENU, &CTarvennaApp::OnFileNew, this, WxCommandId(ID_FILE_NEW));
  Bind(wxEVT_MENU, &CTarvennaApp::OnFileOpen, this, WxCommandId(ID_FILE_OPEN));
  Bind(wxEVT_MENU, &CTarvennaApp::OnFileOpenShared, this, WxCommandId(ID_FILE_OPEN_SHARED));
  Bind(wxEVT_MENU, &CTarvennaApp::OnFileSave, this, WxCommandId(ID_FILE_SAVE));
  Bind(wxEVT_MENU, &CTarvennaApp::OnOpenRecentFile, this,
       WxCommandId(ID_FILE_MRU_FILE1),
       WxCommandId(ID_FILE_MRU_FILE1 + kRecentFileCount - 1));
  Bind(wxEVT_UPDATE_UI, &CTarvennaApp::OnUpdateRecentFile, this,
       WxCommandId(ID_FILE_MRU_FILE1),
       WxCommandId(ID_FILE_MRU_FILE1 + kRecentFileCount - 1));
  Bind(wxEVT_MENU, &CTarvennaApp::OnAppAbout, this, WxCommandId(ID_APP_ABOUT));
  Bind(wxEVT_MENU, &CTarvennaApp::OnAppExit, this, WxCommandId(ID_APP_EXIT));
  Bind(wxEVT_MENU, &CTarvennaApp::OnHelpLink, this,
       WxCommandId(ID_HELP_MAKER_SITE), WxCommandId(ID_HELP_TMX_SPEC));
}

CTarvennaApp::~CTarvennaApp() = default;

bool CTarvennaApp::OnInit() {
  if (!wxApp::OnInit()) return false;  // reads the command line
  return InitInstance();
}

int CTarvennaApp::OnExit() {
  ExitInstance();
  return wxApp::OnExit();
}

void CTarvennaApp::OnInitCmdLine(wxCmdLineParser& parser) {
  wxApp::OnInitCmdLine(parser);
  parser.AddParam("TM", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CTarvennaApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  if (parser.GetParamCount() > 0) SetCommandLineTm(parser.GetParam(0));
  return wxApp::OnCmdLineParsed(parser);
}

void CTarvennaApp::SetDocumentFactory(DocumentFactory factory) {
  document_factory_ = std::move(factory);
}

void CTarvennaApp::SetViewFactory(ViewFactory factory) {
  view_factory_ = std::move(factory);
}

void CTarvennaApp::UseStandardDocument() {
  document_factory_ = [] { return std::make_unique<CTarvennaDoc>(); };
  view_factory_ = [](CMainFrame* frame, CDocumentBase* document) -> wxWindow* {
    auto* tm_document = dynamic_cast<CTarvennaDoc*>(document);
    return tm_document ? new CTarvennaView(frame, tm_document) : nullptr;
  };
}

bool CTarvennaApp::InitInstance() {
  SetAppName(LoadResourceString(IDS_APP_TITLE));
  SetAppDisplayName(GetAppName());
  SetVendorName(kSettingsVendor);
  LoadProgramResources();

  OpenUserSettings(kSettingsVendor, GetAppName());
  recent_files_ = std::make_unique<CRecentFileList>(
      ID_FILE_MRU_FILE1, kRecentFileCount, kRecentFileSection,
      kRecentFileDisplayChars);
  recent_files_->ReadList();

  if (document_factory_) document_ = document_factory_();
  if (document_) {
    document_->Bind(EVT_DOCUMENT_TITLE_CHANGED,
                    [this](wxCommandEvent&) { UpdateFrameTitle(); });
    document_->Bind(EVT_DOCUMENT_PATH_SET, [this](wxCommandEvent& event) {
      AddToRecentFileList(event.GetString());
    });
  }

  frame_ = new CMainFrame;
  frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame_) frame_ = nullptr;
    event.Skip();
  });
  SetTopWindow(frame_);
  frame_->SetDocumentHandler(document_.get());
  const bool created = frame_->OnCreate();
  if (created && view_factory_) view_factory_(frame_, document_.get());
  if (!created || !ProcessShellCommand()) {
    // A window without its bars cannot be used, and a TM named on the
    // command line that did not open has been explained by the document:
    // either way the program ends here.
    frame_->Destroy();
    ExitInstance();
    return false;
  }
  UpdateRecentFileMenu();
  frame_->Show();
  frame_->Update();
  return true;
}

void CTarvennaApp::ExitInstance() {
  if (frame_) frame_->SetDocumentHandler(nullptr);
  if (recent_files_) {
    recent_files_->WriteList();
    recent_files_.reset();
  }
  document_.reset();  // the document closes its TM as it goes
  CloseUserSettings();
}

bool CTarvennaApp::ProcessShellCommand() {
  if (command_line_tm_.empty()) return NewDocument();
  return OpenDocumentFile(command_line_tm_);
}

bool CTarvennaApp::NewDocument() {
  if (!document_) return true;
  document_->SetTitle(LoadDocString(kDocName));
  if (!document_->OnNewDocument()) return false;
  document_->InitialUpdateAllViews();
  return true;
}

bool CTarvennaApp::OpenDocumentFile(const wxString& path) {
  if (!document_) return true;  // nothing here can open a TM
  if (IsSharedTmAddress(path.utf8_string())) return OpenSharedTm(path);
  wxFileName full(path);
  full.MakeAbsolute();
  const wxString& open_path = document_->GetPathName();
  if (!open_path.empty() && full.SameAs(wxFileName(open_path))) {
    if (frame_) frame_->Raise();
    return true;
  }
  if (!document_->OnOpenDocument(full.GetFullPath())) return false;
  document_->SetPathName(full.GetFullPath());
  document_->InitialUpdateAllViews();
  return true;
}

// An address is taken as it is: it names no file to make absolute.
bool CTarvennaApp::OpenSharedTm(const wxString& address) {
  if (document_->GetPathName() == address) {
    if (frame_) frame_->Raise();
    return true;
  }
  if (!document_->OnOpenDocument(address)) return false;
  document_->SetPathName(address);
  document_->InitialUpdateAllViews();
  return true;
}

void CTarvennaApp::AddToRecentFileList(const wxString& path) {
  if (!recent_files_) return;
  recent_files_->Add(path);
  recent_files_->WriteList();
  UpdateRecentFileMenu();
}

void CTarvennaApp::UpdateFrameTitle() {
  if (!frame_) return;
  wxString title = document_ && !document_->GetTitle().empty() ? document_->GetTitle()
                                                               : LoadDocString(kDocName);
  if (document_ && document_->IsReadOnly()) {
    title = wxString::Format(LoadResourceString(IDS_READ_ONLY_TITLE), title);
  }
  frame_->SetDocumentTitle(title);
}

void CTarvennaApp::UpdateRecentFileMenu() {
  if (frame_ && frame_->GetFileMenu() && recent_files_) {
    recent_files_->UpdateMenu(frame_->GetFileMenu());
  }
}

void CTarvennaApp::OnFileNew(wxCommandEvent&) { NewDocument(); }

void CTarvennaApp::OnFileOpen(wxCommandEvent&) {
  if (!document_) return;
  const wxString wildcard = LoadDocString(kDocFilterName) + "|*" +
                            LoadDocString(kDocFilterExt) + "|" +
                            LoadResourceString(IDS_ALL_FILES_FILTER) + "|" +
                            wxFileSelectorDefaultWildcardStr;
  wxFileDialog dialog(frame_, LoadResourceString(IDS_OPEN_TITLE),
                      wxEmptyString, wxEmptyString, wildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() == wxID_OK) OpenDocumentFile(dialog.GetPath());
}

void CTarvennaApp::OnFileOpenShared(wxCommandEvent&) {
  if (!document_) return;
  CSharedTmDlg dialog(frame_, LastSharedTm());
  if (dialog.ShowModal() == wxID_OK) OpenDocumentFile(dialog.m_address);
}

// The dialog starts from the shared TM opened last, the one most likely
// meant again or a neighbour of it.
wxString CTarvennaApp::LastSharedTm() const {
  for (size_t i = 0; recent_files_ && i < recent_files_->GetCount(); ++i) {
    const wxString path = recent_files_->GetPath(i);
    if (IsSharedTmAddress(path.utf8_string())) return path;
  }
  return wxString();
}

void CTarvennaApp::OnFileSave(wxCommandEvent&) {
  // Ctrl+S saves nothing, on purpose. Every TM command writes the TM file as
  // it changes it, so nothing is ever left unsaved, and the document has no
  // other content: a save through the document would write an empty file
  // over the TM.
}

void CTarvennaApp::OnOpenRecentFile(wxCommandEvent& event) {
  const int index =
      recent_files_->IndexOfCommand(CommandFromWxId(event.GetId()));
  if (index < 0) return;
  const wxString path = recent_files_->GetPath(static_cast<size_t>(index));
  if (path.empty()) return;
  if (!OpenDocumentFile(path)) {
    // A TM that no longer opens leaves the list; the document has said why.
    recent_files_->Remove(static_cast<size_t>(index));
    recent_files_->WriteList();
    UpdateRecentFileMenu();
  }
}

void CTarvennaApp::OnUpdateRecentFile(wxUpdateUIEvent& event) {
  const int index =
      recent_files_ ? recent_files_->IndexOfCommand(CommandFromWxId(event.GetId()))
                    : -1;
  event.Enable(index >= 0 &&
               static_cast<size_t>(index) < recent_files_->GetCount());
}

void CTarvennaApp::OnAppAbout(wxCommandEvent&) {
  CAboutBox about;
  about.ShowModal();
}

void CTarvennaApp::OnAppExit(wxCommandEvent&) {
  if (frame_) frame_->Close();
}

void CTarvennaApp::OnHelpLink(wxCommandEvent& event) {
  const std::string address = WebAddressForCommand(CommandFromWxId(event.GetId()));
  if (!address.empty()) OpenWebPage(address.c_str());
}
