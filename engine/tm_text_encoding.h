// TmTextEncoding: the encoding a TM's texts are in, as its header names it,
// for moving texts between the TM and the UTF-8 the rest of the world
// speaks. Every TM the program creates is windows-1252 or UTF-8; a TM of
// another name is read as ISO-8859-1, a byte for each character, as the
// TMX export has always read it.

#ifndef TARVENNA_ENGINE_TM_TEXT_ENCODING_H_
#define TARVENNA_ENGINE_TM_TEXT_ENCODING_H_

#include <string>

class TmTextEncoding {
 public:
  explicit TmTextEncoding(const std::string& encodingName);

  const std::string& name() const { return name_; }
  bool IsUtf8() const { return kind_ == Kind::kUtf8; }

  // A UTF-8 text in the TM's encoding, never altered: false when the
  // encoding lacks some of its characters or the text is no UTF-8, with
  // those characters (stray bytes as "\xNN") named once each in `lacking`.
  bool FromUtf8(const std::string& utf8, std::string* bytes,
                std::string* lacking) const;

  // A text of the TM as UTF-8; what cannot be decoded becomes U+FFFD.
  std::string ToUtf8(const std::string& bytes) const;

 private:
  enum class Kind { kWindows1252, kUtf8, kLatin1 };

  std::string name_;
  Kind kind_;
};

#endif  // TARVENNA_ENGINE_TM_TEXT_ENCODING_H_
