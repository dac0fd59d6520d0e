// Runs the GUI tests inside the program's own application object, on the
// display in $DISPLAY (a virtual X server under CTest).

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/tarvenna_app.h"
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

// GTK's warnings and failed assertions ("Gtk-CRITICAL **: ...") are faults
// of the program as much as wx's: each fails the test during which it came,
// and still goes to standard error.
void FailOnGtkMessage(const gchar* domain, GLogLevelFlags level,
                      const gchar* message, gpointer) {
  g_log_default_handler(domain, level, message, nullptr);
  ADD_FAILURE() << (domain ? domain : "GLib")
                << ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL: " : "-WARNING: ")
                << message;
}

void WatchGtkMessages() {
  for (const char* domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO",
                             "Pango", "GdkPixbuf", "Atk"}) {
    g_log_set_handler(domain,
                      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING |
                                                  G_LOG_LEVEL_CRITICAL),
                      FailOnGtkMessage, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
    return 1;
  }
  wxSetAssertHandler(FailOnAssert);
  WatchGtkMessages();
  // Tests close the main window again and again; that must not end the run.
  wxTheApp->SetExitOnFrameDelete(false);
  UnexpectedDialogGuard guard;
  guard.Register();

  const int result = RUN_ALL_TESTS();

  guard.Unregister();
  wxEntryCleanup();
  return result;
}
