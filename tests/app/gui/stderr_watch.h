// StderrWatch: what the program writes to standard error while the GUI
// tests run, read after each test. GTK (and pixman below it) reports its faults there
// ("Gtk-CRITICAL **: ... assertion 'size >= 0' failed"), through GLib's
// structured log, which no handler set from outside sees; a test during
// which one appears fails.

#ifndef TARVENNA_TESTS_APP_GUI_STDERR_WATCH_H_
#define TARVENNA_TESTS_APP_GUI_STDERR_WATCH_H_

#include <string>
#include <vector>

class StderrWatch {
 public:
  // From now on, standard error goes to a file that this watch reads; what
  // it reads still reaches the real standard error.
  static void Start();

  // The warnings and criticals of GTK and GLib written since the last call.
  static std::vector<std::string> TakeComplaints();
};

#endif  // TARVENNA_TESTS_APP_GUI_STDERR_WATCH_H_
