// The texts of a TM on the screen. A TM stores its texts as bytes in its
// own encoding (windows-1252 or UTF-8), and they travel through the engine
// unchanged; the screen works in Unicode. Every TM text crosses between
// the two here, and nowhere else.

#ifndef TARVENNA_APP_PLATFORM_TM_TEXT_H_
#define TARVENNA_APP_PLATFORM_TM_TEXT_H_

#include <string>

#include <wx/string.h>

#include "engine/tm_text_encoding.h"

class TmText {
 public:
  // A TM whose header names `encodingName`.
  explicit TmText(const std::string& encodingName);

  const std::string& encodingName() const { return encoding_.name(); }

  // A text of the TM for the screen. Bytes that stand for no character
  // (a damaged TM's) show as U+FFFD.
  wxString ToWx(const std::string& bytes) const;

  // A text for the TM, never altered: false when the TM's encoding lacks
  // some of its characters, which `lacking` then names, each once, parted
  // by blanks.
  bool FromWx(const wxString& text, std::string* bytes, wxString* lacking) const;

  // A text to query the TM with: what the encoding lacks becomes "?", which
  // separates words, as nothing stored can hold it.
  std::string QueryFromWx(const wxString& text) const;

 private:
  TmTextEncoding encoding_;
};

#endif  // TARVENNA_APP_PLATFORM_TM_TEXT_H_
