/*
 * Runs the program inside the test process and gives each test its own temporary folder. SetUp
 * creates the folder and points the XDG config and data variables into it. StartProgram runs
 * InitInstance. StopProgram destroys the main frame and calls ExitInstance only after a successful
 * start. TearDown stops the program, reports anything GTK wrote to standard error as a failure,
 * restores the shared app object's document class and command-line TM, and deletes the folder.
 * UseFakeDocument must be called before StartProgram. FakeDocument records open requests and TM
 * commands.
 */
#include "tests/app/gui/program_fixture.h"

#include <stdlib.h>

#include <fstream>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/first_view_size.h"
#include "res/resource_ids.h"
#include "tests/app/gui/gui_test_support.h"
#include "tests/app/gui/stderr_watch.h"

FakeDocument::FakeDocument() {
  // Each of the four TM commands is enabled only while tm_open is set, and choosing one records
  // its command number.
  for (int command : {ID_FILE_ADD_ENTRY, ID_FILE_IMPORT_ENTRIES,
                      ID_FILE_EXPORT_OPENTAG, ID_FILE_EXPORT_TMX}) {
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& event) { event.Enable(tm_open); },
         WxCommandId(command));
    Bind(wxEVT_MENU,
         [this](wxCommandEvent& event) {
           commands.push_back(CommandFromWxId(event.GetId()));
         },
         WxCommandId(command));
  }
}

bool FakeDocument::OnNewDocument() {
  ++new_calls;
  return true;
}

bool FakeDocument::OnOpenDocument(const wxString& path) {
  open_requests.push_back(path);
  // A refused path leaves tm_open false, so after a failed open the TM commands become disabled.
  tm_open = refused.count(path) == 0;
  return tm_open;
}

void ProgramFixture::SetUp() {
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a string
  // literal.
  char pattern[] = "/tmp/tarvenna-gui-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  temp_dir_ = pattern;
  // The program keeps its settings in $XDG_CONFIG_HOME/Tarvenna.conf.
  setenv("XDG_CONFIG_HOME", (temp_dir_ + "/config").c_str(), 1);
  // and the files it writes for the browser in $XDG_DATA_HOME/Tarvenna.
  setenv("XDG_DATA_HOME", (temp_dir_ + "/data").c_str(), 1);
  // -1 clears the remembered first-view size, so a window size from one test cannot carry into the
  // next; TearDown clears it again.
  g_cxFirstView = -1;
  g_cyFirstView = -1;
}

void ProgramFixture::TearDown() {
  StopProgram();
  // GTK's complaints are the program's faults like any other.
  for (const std::string& complaint : StderrWatch::TakeComplaints()) {
    ADD_FAILURE() << "on standard error: " << complaint;
  }
  // The app object outlives each test, so its document factory and command-line TM are put back
  // here.
  App().UseStandardDocument();
  App().SetCommandLineTm(wxString());
  g_cxFirstView = -1;
  g_cyFirstView = -1;
  wxFileName::Rmdir(temp_dir_, wxPATH_RMDIR_RECURSIVE);
}

void ProgramFixture::UseFakeDocument() {
  App().SetDocumentFactory([] { return std::make_unique<FakeDocument>(); });
  App().SetViewFactory(nullptr);
}

bool ProgramFixture::StartProgram(const wxString& tm) {
  App().SetCommandLineTm(tm);
  // started_ keeps the result of InitInstance, so ExitInstance runs only after a successful start.
  started_ = App().InitInstance();
  PumpEvents();
  return started_;
}

void ProgramFixture::StopProgram() {
  // Destroy is deferred, so events are pumped until the app no longer reports a main frame.
  if (CMainFrame* frame = App().GetMainFrame()) {
    frame->Destroy();
    PumpUntil([this] { return App().GetMainFrame() == nullptr; });
  }
  if (started_) App().ExitInstance();
  // Clearing started_ makes a second call, such as TearDown after a test has already stopped the
  // program, do nothing more.
  started_ = false;
  PumpEvents();
}

CTarvennaApp& ProgramFixture::App() const { return wxGetApp(); }

CMainFrame* ProgramFixture::Frame() const { return App().GetMainFrame(); }

FakeDocument* ProgramFixture::Document() const {
  return dynamic_cast<FakeDocument*>(App().GetDocument());
}

bool ProgramFixture::IsMenuItemEnabled(int command) const {
  // DoMenuUpdates sends the update-UI events first, so handlers like FakeDocument's decide the
  // state that is read.
  Frame()->DoMenuUpdates();
  return Frame()->GetMenuBar()->IsEnabled(WxCommandId(command));
}

bool ProgramFixture::IsMenuItemChecked(int command) const {
  Frame()->DoMenuUpdates();
  return Frame()->GetMenuBar()->IsChecked(WxCommandId(command));
}

void ProgramFixture::ChooseCommand(int command) const {
  wxCommandEvent event(wxEVT_MENU, WxCommandId(command));
  event.SetEventObject(Frame());
  Frame()->ProcessWindowEvent(event);
  // Pumping afterwards lets work posted by the command's handler run before the caller checks its
  // effects.
  PumpEvents();
}

std::string ProgramFixture::TempPath(const std::string& name) const {
  return temp_dir_ + "/" + name;
}

void ProgramFixture::WriteFile(const std::string& path,
                               const std::string& bytes) const {
  // Binary mode writes the bytes unchanged, and the temporary stream closes the file at the end of
  // the statement.
  std::ofstream(path, std::ios::binary) << bytes;
}

void StartedProgramTest::SetUp() {
  ProgramFixture::SetUp();
  ASSERT_TRUE(StartProgram());
}
