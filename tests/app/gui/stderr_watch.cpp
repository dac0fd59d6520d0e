#include "tests/app/gui/stderr_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

int g_real_stderr = -1;
int g_captured = -1;
off_t g_read = 0;

bool IsComplaint(const std::string& line) {
  // GTK's and GLib's, and pixman's when GTK hands it a rectangle of less
  // than no size.
  return line.find("-CRITICAL **") != std::string::npos ||
         line.find("-WARNING **") != std::string::npos ||
         line.find("*** BUG ***") != std::string::npos;
}

}  // namespace

void StderrWatch::Start() {
  char name[] = "/tmp/tarvenna-gui-stderr-XXXXXX";
  g_captured = mkstemp(name);
  if (g_captured < 0) return;
  unlink(name);
  std::fflush(stderr);
  g_real_stderr = dup(2);
  dup2(g_captured, 2);
}

std::vector<std::string> StderrWatch::TakeComplaints() {
  std::vector<std::string> complaints;
  if (g_captured < 0) return complaints;
  std::fflush(stderr);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = pread(g_captured, buffer, sizeof buffer, g_read)) > 0;) {
    text.append(buffer, static_cast<size_t>(got));
    g_read += got;
  }
  if (!text.empty() && write(g_real_stderr, text.data(), text.size()) < 0) {
    // The real standard error is gone; the complaints are still counted.
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (IsComplaint(line)) complaints.push_back(line);
  }
  return complaints;
}
