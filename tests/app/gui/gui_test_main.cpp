// Runs the GUI tests inside the program's own application object, on the
// display in $DISPLAY (a virtual X server under CTest).

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>

#include "app/tarvenna_app.h"
#include "tests/app/gui/stderr_watch.h"
#include "tests/app/gui/unexpected_dialog_guard.h"

wxIMPLEMENT_APP_NO_MAIN(CTarvennaApp);

namespace {

// A wx assertion is a fault of the code under test: fail the test that hit
// it rather than stop for a dialog nobody answers.
void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
  ADD_FAILURE_AT(file.utf8_str(), line)
      << "wx assertion \"" << condition << "\" failed in " << function
      << ": " << message;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  // GTK keeps its list of recently used files in the $XDG_DATA_HOME it
  // finds when the list is first wanted, for the whole run: a folder that
  // outlives every test (each test points the variable at a folder of its
  // own for the program).
  char data_home[] = "/tmp/tarvenna-gui-data-XXXXXX";
  if (mkdtemp(data_home) == nullptr) return 1;
  setenv("XDG_DATA_HOME", data_home, 1);

  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
    return 1;
  }
  gtk_recent_manager_get_default();
  wxSetAssertHandler(FailOnAssert);
  StderrWatch::Start();
  // Tests close the main window again and again; that must not end the run.
  wxTheApp->SetExitOnFrameDelete(false);
  UnexpectedDialogGuard guard;
  guard.Register();

  const int result = RUN_ALL_TESTS();

  guard.Unregister();
  wxEntryCleanup();
  std::filesystem::remove_all(data_home);
  return result;
}
