// Saves pictures of the main window, the dialogs and the query form into
// the build folder's screenshots/ so that a person can look them over.

#include <wx/filename.h>

#include "app/about_box.h"
#include "app/add_entry_dlg.h"
#include "app/new_tm_dlg.h"
#include "res/resource_ids.h"
#include "tests/app/gui/gui_test_support.h"
#include "tests/app/gui/program_fixture.h"

#ifndef TARVENNA_SCREENSHOT_DIR
#define TARVENNA_SCREENSHOT_DIR "screenshots"
#endif

namespace {

std::string ShotPath(const char* name) {
  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT,
                    wxPATH_MKDIR_FULL);
  return std::string(TARVENNA_SCREENSHOT_DIR) + "/" + name;
}

void ShootDialog(wxDialog& dialog, const char* name) {
  RunModalDriven(dialog, [&] {
    EXPECT_TRUE(SaveScreenshot(&dialog, ShotPath(name))) << name;
  });
}

TEST_F(StartedProgramTest, SavesScreenshotsOfTheWindowsAndDialogs) {
  EXPECT_TRUE(SaveScreenshot(Frame(), ShotPath("main_window.png")));

  CNewTmDlg new_tm;
  ShootDialog(new_tm, "new_tm_dialog.png");
  CAddEntryDlg add_entry("windows-1252");
  ShootDialog(add_entry, "add_entry_dialog.png");
  CAboutBox about;
  ShootDialog(about, "about_box.png");
  // The query form with hits: main_window_with_hits.png, from the view's
  // tests.
}

}  // namespace
