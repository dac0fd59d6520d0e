// Runs a program of ours as a user would, with its standard output and
// error kept in files, and waits for it to end.

#ifndef TARVENNA_TESTS_PROGRAM_RUN_H_
#define TARVENNA_TESTS_PROGRAM_RUN_H_

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>
#include <string>
#include <vector>

#include "engine/wide_text.h"
#include "tests/test_support.h"

struct ProgramRun {
  int status;  // the exit status; -1 when the program did not end by itself
  std::string out;
  std::string err;
};

#ifdef _WIN32

// One argument as the C runtime's command-line parser reads it back: in
// quotes, with the backslashes before a quote doubled.
inline std::wstring QuotedArgument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

inline HANDLE InheritableOutput(const std::string& path) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

inline HANDLE InheritableInput(const std::string& path) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Standard input comes from the file `in`, or is the test's own when empty.
inline int RunAndWait(const std::string& executable,
                      const std::vector<std::string>& arguments,
                      const std::string& out, const std::string& err,
                      const std::string& in = "") {
  std::wstring commandLine = QuotedArgument(WideFromUtf8(executable));
  for (const std::string& argument : arguments) {
    commandLine += L" " + QuotedArgument(WideFromUtf8(argument));
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.empty() ? GetStdHandle(STD_INPUT_HANDLE) : InheritableInput(in);
  startup.hStdOutput = InheritableOutput(out);
  startup.hStdError = InheritableOutput(err);
  PROCESS_INFORMATION process = {};
  const BOOL started =
      CreateProcessW(WideFromUtf8(executable).c_str(), &commandLine[0], nullptr, nullptr,
                     TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (!in.empty()) CloseHandle(startup.hStdInput);
  if (!started) return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(status);
}

#else

// Standard input comes from the file `in`, or is the test's own when empty.
// With `asNobody` as root, the program runs as the user nobody, who may not
// read and write every file as root may.
// Runs `command` (the program first) in a child that `setUp` prepares, and
// waits for it.
inline int RunChild(const std::function<void()>& setUp,
                    const std::vector<std::string>& command) {
  const pid_t child = fork();
  if (child == 0) {
    setUp();
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunAndWait(const std::string& executable,
                      const std::vector<std::string>& arguments,
                      const std::string& out, const std::string& err,
                      const std::string& in = "", bool asNobody = false) {
  std::vector<std::string> command;
  if (asNobody && geteuid() == 0) {
    command = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  }
  command.push_back(executable);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunChild(
      [&] {
        if (!in.empty()) dup2(open(in.c_str(), O_RDONLY), 0);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      },
      command);
}

// Where a program's standard streams go: a file by its path ("/dev/full"
// and FIFOs included), or nowhere at all (closed) when the path is empty.
struct StandardStreams {
  std::string in;
  std::string out;
  std::string err;
};

// Runs a program with its standard streams as given, and waits for it.
inline int RunWithStreams(const std::string& executable,
                          const std::vector<std::string>& arguments,
                          const StandardStreams& streams) {
  std::vector<std::string> command{executable};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunChild(
      [&] {
        const std::string* paths[] = {&streams.in, &streams.out, &streams.err};
        for (int fd = 0; fd <= 2; ++fd) close(fd);
        for (int fd = 0; fd <= 2; ++fd) {
          if (paths[fd]->empty()) continue;
          const int opened =
              fd == 0 ? open(paths[fd]->c_str(), O_RDONLY)
                      : open(paths[fd]->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
          if (opened != fd) {
            dup2(opened, fd);
            close(opened);
          }
        }
        // Descriptors left free below those opened above are closed for good.
        for (int fd = 0; fd <= 2; ++fd) {
          if (paths[fd]->empty()) close(fd);
        }
      },
      command);
}

#endif  // _WIN32

#endif  // TARVENNA_TESTS_PROGRAM_RUN_H_
