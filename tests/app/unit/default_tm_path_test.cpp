// Where New proposes to make a TM on Windows: a folder a standard user may
// write to. (The window tests check the home folder of the POSIX program.)

#ifdef _WIN32

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "app/new_tm_dlg.h"

namespace {

TEST(DefaultTmPathTest, OnWindowsAnUntitledTmInTheUsersDocuments) {
  const wxFileName proposed(CNewTmDlg::DefaultTmPath());
  EXPECT_EQ("Untitled.vrx", proposed.GetFullName());
  EXPECT_EQ(wxFileName::DirName(wxStandardPaths::Get().GetDocumentsDir()).GetPath(),
            proposed.GetPath());
  EXPECT_GT(proposed.GetDirCount(), 0u) << "not the root of a drive";
}

}  // namespace

#endif  // _WIN32
