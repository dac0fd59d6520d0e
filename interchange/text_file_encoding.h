// The encoding of a text file given to the import (a tab-delimited file),
// named by the user or told by the file itself: a byte-order mark (UTF-8,
// UTF-16 of either order, as spreadsheets save "Unicode Text"), else UTF-8
// when every byte of the file is valid UTF-8, else windows-1252, which is
// what files for this program have always been.

#ifndef TARVENNA_INTERCHANGE_TEXT_FILE_ENCODING_H_
#define TARVENNA_INTERCHANGE_TEXT_FILE_ENCODING_H_

#include <cstdint>
#include <memory>
#include <string>

#include "engine/env.h"

enum class TextFileEncoding { kDetect, kWindows1252, kUtf8, kUtf16Le, kUtf16Be };

// The encoding a user names: "windows-1252", "UTF-8", "UTF-16LE",
// "UTF-16BE" or "auto", letter case aside. False for any other name.
bool ParseTextFileEncoding(const std::string& name, TextFileEncoding* encoding);
// Its name as a summary shows it.
std::string TextFileEncodingName(TextFileEncoding encoding);

// Tells the file's encoding by its mark or its content, reading it through
// once when it has no mark. A named encoding stands; a mark that agrees
// with it is left out all the same.
struct TextFileForm {
  TextFileEncoding encoding = TextFileEncoding::kWindows1252;
  size_t markLength = 0;  // the byte-order mark's bytes, to be skipped
};
Status TellTextFileForm(Env* env, const std::string& path, TextFileEncoding named,
                        TextFileForm* form);

// Reads a file of the given form as UTF-8 (kUtf8 and kUtf16*) or as its own
// bytes (kWindows1252), its mark left out. A UTF-16 code unit that belongs
// to no character (an unpaired surrogate) comes out as the byte 0xFF, which
// no UTF-8 holds, so that its line is refused rather than altered.
std::unique_ptr<SequentialFile> DecodedTextFile(std::unique_ptr<SequentialFile> file,
                                                const TextFileForm& form);

#endif  // TARVENNA_INTERCHANGE_TEXT_FILE_ENCODING_H_
