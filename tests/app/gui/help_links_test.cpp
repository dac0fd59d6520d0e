// The Help menu's web pages: each command starts the desktop's opener with
// its address, and a failed start shows the system's reason once.

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include <wx/filename.h>

#include "app/help_links.h"
#include "res/resource_ids.h"
#include "tests/app/gui/gui_test_support.h"
#include "tests/app/gui/program_fixture.h"

namespace {

// Puts a stand-in for xdg-open first on PATH for the test.
class HelpLinksTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    bin_ = TempPath("bin");
    mkdir(bin_.c_str(), 0755);
    report_ = TempPath("opened");
    const char* path = getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", (bin_ + ":" + saved_path_).c_str(), 1);
  }

  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    StartedProgramTest::TearDown();
  }

  // The stand-in writes its arguments, one a line, after their count.
  void InstallOpener(mode_t mode) {
    const std::string opener = bin_ + "/xdg-open";
    std::ofstream(opener)
        << "#!/bin/sh\n"
        << "{ printf '%s\\n' \"$#\"; for a; do printf '%s\\n' \"$a\"; done; }"
        << " > '" << report_ << ".tmp'\n"
        << "mv '" << report_ << ".tmp' '" << report_ << "'\n";
    chmod(opener.c_str(), mode);
  }

  std::string TakeReport() {
    std::string text;
    PumpUntil([&] {
      std::ifstream in(report_);
      if (!in) return false;
      std::stringstream all;
      all << in.rdbuf();
      text = all.str();
      return true;
    }, 10.0);
    std::remove(report_.c_str());
    return text;
  }

  std::string bin_;
  std::string report_;
  std::string saved_path_;
};

TEST_F(HelpLinksTest, EachHelpCommandOpensItsPageWithTheDesktopOpener) {
  InstallOpener(0755);
  struct Case {
    int command;
    const char* address;
  };
  const Case cases[] = {
      {ID_HELP_MAGAZINE_SITE, "https://multilingual.com/"},
      {ID_HELP_OPENTAG_SPEC, "http://www.opentag.com/"},
      {ID_HELP_TMX_SPEC, "https://www.gala-global.org/tmx-14b"},
  };
  for (const Case& c : cases) {
    ChooseCommand(c.command);
    EXPECT_EQ(std::string("1\n") + c.address + "\n", TakeReport())
        << c.command;
  }
}

// The maker's page is the program's own, and exists wherever the program
// runs: the opener gets the address of a file that holds it.
TEST_F(HelpLinksTest, TheMakersPageIsTheProgramsOwnPage) {
  InstallOpener(0755);
  ChooseCommand(ID_HELP_MAKER_SITE);
  const std::string report = TakeReport();
  ASSERT_EQ(0u, report.rfind("1\nfile://", 0)) << report;
  const wxString address = wxString::FromUTF8(report.substr(2, report.size() - 3));
  const wxFileName page = wxFileName::URLToFileName(address);
  EXPECT_TRUE(page.FileExists()) << address;
  std::ifstream in(page.GetFullPath().ToStdString());
  std::stringstream html;
  html << in.rdbuf();
  EXPECT_NE(std::string::npos, html.str().find("<h1>Tarvenna TM</h1>"));
  EXPECT_TRUE(page.GetFullPath().StartsWith(wxString(temp_dir_) + "/data/"));
}

TEST_F(HelpLinksTest, AnOpenerThatCannotStartShowsTheSystemsReasonOnce) {
  struct Case {
    const char* what;
    bool installed;
    int error;
  };
  const Case cases[] = {
      {"no opener on PATH", false, ENOENT},
      {"opener not executable", true, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove((bin_ + "/xdg-open").c_str());
    if (c.installed) InstallOpener(0644);
    setenv("PATH", bin_.c_str(), 1);  // nothing else to find it in
    bool started = true;
    wxTEST_DIALOG(started = OpenWebPage("https://example.org/"),
                  ExpectMessageBox(std::strerror(c.error), 0));
    EXPECT_FALSE(started);
  }
}

}  // namespace
