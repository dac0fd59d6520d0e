#include "app/help_links.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "app/platform/message_box.h"
#include "app/platform/process_launcher.h"
#include "app/platform/system_error.h"
#include "res/about_page.h"
#include "res/resource_ids.h"

#ifdef _WIN32
#include <wx/msw/wrapwin.h>  // windows.h as wx wants it included
#else
#include <errno.h>
#include <sys/utsname.h>
#endif

namespace {

// The folder of the program's files in the user's data: on Windows the
// local application data; elsewhere the XDG data home, ~/.local/share.
wxString UserDataFolder() {
#ifdef _WIN32
  return wxStandardPaths::Get().GetUserLocalDataDir();
#else
  wxString home;
  if (!wxGetEnv("XDG_DATA_HOME", &home) || home.empty()) {
    home = wxFileName::GetHomeDir() + "/.local/share";
  }
  return home + "/" + wxTheApp->GetAppName();
#endif
}

// Writes the program's own page where the user's browser can read it and
// returns its address: in the user's data folder, or else the temporary
// folder. Written every time, so that it is the page of this version.
std::string MakersPageAddress() {
  for (const wxString& folder : {UserDataFolder(), wxFileName::GetTempDir()}) {
    if (!wxFileName::DirExists(folder) &&
        !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
      continue;
    }
    const wxFileName page(folder, "Tarvenna TM.html");
    wxFile file;
    const std::string html = AboutPageHtml();
    if (file.Create(page.GetFullPath(), true) && file.Write(html.data(), html.size()) &&
        file.Close()) {
      return std::string(wxFileName::FileNameToURL(page).utf8_str());
    }
  }
  return std::string();
}

#ifndef _WIN32
// "6.1.0-13-amd64" gives 6 in the low byte and 1 in the next.
uint32_t KernelVersion() {
  struct utsname names;
  if (uname(&names) != 0) return 0;
  unsigned major = 0;
  unsigned minor = 0;
  std::sscanf(names.release, "%u.%u", &major, &minor);
  return (major & 0xFF) | ((minor & 0xFF) << 8);
}
#endif

}  // namespace

uint16_t ClassifyWindowsVersion(uint32_t version) {
  if ((version & 0x80000000u) == 0) return kOsWindowsNt;
  return (version & 0xFF) < 4 ? kOsWin32s : kOsWindows9x;
}

uint16_t GetOsPlatform(uint32_t* version) {
#ifdef _WIN32
#ifdef _MSC_VER
#pragma warning(push)
#pragma warning(disable : 4996)  // GetVersion is deprecated, and still tells
#endif
  const uint32_t value = GetVersion();
#ifdef _MSC_VER
#pragma warning(pop)
#endif
  if (version) *version = value;
  return ClassifyWindowsVersion(value);
#else
  if (version) *version = KernelVersion();
#ifdef __APPLE__
  return kOsMacOs;
#else
  return kOsUnixDesktop;
#endif
#endif
}

std::string WindowsShellCommand(uint16_t platform, const char* address) {
  const std::string quoted = std::string("\"") + address + "\"";
  return platform == kOsWindowsNt ? "cmd /C " + quoted : "start " + quoted;
}

std::vector<std::string> DesktopOpenerArguments(uint16_t platform,
                                                const char* address) {
  return {platform == kOsMacOs ? "open" : "xdg-open", address};
}

bool OpenWebPage(const char* address) {
  const uint16_t platform = GetOsPlatform(nullptr);
#ifdef _WIN32
  const unsigned long error =
      StartHiddenProcess(WindowsShellCommand(platform, address));
  if (error != 0) {
    SetLastError(error);
    ReportSystemError(0);
  }
#else
  const int error =
      StartDetachedProcess(DesktopOpenerArguments(platform, address));
  if (error != 0) {
    errno = error;
    ReportSystemError(0);
  }
#endif
  return error == 0;
}

void ReportSystemError(unsigned long code) {
  if (code == 0) code = LastSystemError();
  AppMessageBox(SystemErrorText(code), wxOK | wxICON_NONE);
}

std::string WebAddressForCommand(int command) {
  switch (command) {
    case ID_HELP_MAKER_SITE:
      return MakersPageAddress();
    case ID_HELP_MAGAZINE_SITE:
      return "https://multilingual.com/";
    case ID_HELP_OPENTAG_SPEC:
      return "http://www.opentag.com/";
    case ID_HELP_TMX_SPEC:
      return "https://www.gala-global.org/tmx-14b";
    default:
      return std::string();
  }
}
