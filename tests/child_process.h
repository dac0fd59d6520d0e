// Work done in a child process: a writer to kill at a chosen moment, or a
// check run as a user without root's right to read and write every file.
// POSIX only: Windows starts no process by forking, and has no root.

#ifndef TARVENNA_TESTS_CHILD_PROCESS_H_
#define TARVENNA_TESTS_CHILD_PROCESS_H_

#ifndef _WIN32

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// Runs `body` in a child process, which ends without any cleanup of its own.
inline pid_t StartChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  return child;
}

// Waits for `child` and returns its wait status.
inline int WaitFor(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// The user permission checks run as: "nobody".
constexpr uid_t kNobody = 65534;

// Runs `check` as the user nobody, who owns `folder` for the purpose, and
// returns what it returned. Root may read and write any file, so a check of
// permissions means nothing as root; a process that is not root runs it as
// itself.
inline bool AsNobody(const std::string& folder, const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  if (chown(folder.c_str(), kNobody, kNobody) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(3);
    }
    _exit(check() ? 0 : 1);
  }
  const int status = WaitFor(child);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif  // !_WIN32

#endif  // TARVENNA_TESTS_CHILD_PROCESS_H_
