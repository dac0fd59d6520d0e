// Windows only: the conversions between the UTF-8 every path and text of
// this program is kept in and the UTF-16 of Windows' wide functions, which
// name every file and take every character whatever the ANSI code page.

#ifndef TARVENNA_ENGINE_WIDE_TEXT_H_
#define TARVENNA_ENGINE_WIDE_TEXT_H_

#ifdef _WIN32

#include <string>

// Invalid UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(const std::string& utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const std::wstring& wide);

#endif  // _WIN32

#endif  // TARVENNA_ENGINE_WIDE_TEXT_H_
