// The command line and the console in UTF-8 on every system. POSIX passes
// the arguments' bytes as they were typed, and the terminal speaks UTF-8.
// Windows passes `main` its arguments in the ANSI code page, which cannot
// name most paths or texts, and its console writes in an OEM code page: the
// tool takes its arguments from the wide command line instead, and sets the
// console to UTF-8.

#ifndef TARVENNA_TOOLS_UTF8_CONSOLE_H_
#define TARVENNA_TOOLS_UTF8_CONSOLE_H_

#include <string>
#include <vector>

// The program's arguments as UTF-8, argv[0] first.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Sets the console, if any, to UTF-8 and standard input and output to
// binary, so that every byte the tool reads or writes is the file's own
// (no CR added before LF, no end of input at a Ctrl+Z) on every system.
void UseUtf8Console();

#endif  // TARVENNA_TOOLS_UTF8_CONSOLE_H_
