// TextCharset: the charset a PO catalog declares, for reading its texts as
// UTF-8 and writing translations back in it (ICU's converters).
//
// Only charsets a PO parser can read byte by byte are taken: those in
// which every byte below 0x80 is the ASCII character, as the quotes and
// backslashes of PO strings must be: UTF-8, single-byte charsets
// (ISO-8859-x, KOI8-R, windows-125x, ...) and the EUC family. Shift_JIS,
// Big5 and GBK, whose characters can hold the byte of a backslash, are
// refused, as is a charset the converters do not know.

#ifndef TARVENNA_DOCUMENTS_TEXT_CHARSET_H_
#define TARVENNA_DOCUMENTS_TEXT_CHARSET_H_

#include <memory>
#include <string>

class TextCharset {
 public:
  // The charset `name`; null, with why, when it cannot be used.
  static std::unique_ptr<TextCharset> Open(const std::string& name, std::string* why);
  ~TextCharset();

  const std::string& name() const { return name_; }

  // False for bytes that are not text of the charset.
  bool ToUtf8(const std::string& bytes, std::string* utf8) const;
  // False when the charset lacks one of the text's characters.
  bool FromUtf8(const std::string& utf8, std::string* bytes) const;

 private:
  TextCharset(std::string name, void* converter) : name_(std::move(name)), converter_(converter) {}

  std::string name_;
  void* converter_;  // a UConverter
};

#endif  // TARVENNA_DOCUMENTS_TEXT_CHARSET_H_
