// CFileEncodingChoice: the "File encoding" choice the Import dialog shows
// below its files, for a tab-delimited file whose encoding the user knows
// better than its bytes tell (a UTF-8 file read as windows-1252 would give
// wrong letters). Automatic, the default, lets the file tell.

#ifndef TARVENNA_APP_FILE_ENCODING_CHOICE_H_
#define TARVENNA_APP_FILE_ENCODING_CHOICE_H_

#include <wx/event.h>
#include <wx/filedlgcustomize.h>

#include "interchange/text_file_encoding.h"

class CFileEncodingChoice : public wxFileDialogCustomizeHook {
 public:
  // The encodings in the order the choice lists them.
  static constexpr TextFileEncoding kChoices[] = {
      TextFileEncoding::kDetect, TextFileEncoding::kWindows1252, TextFileEncoding::kUtf8,
      TextFileEncoding::kUtf16Le, TextFileEncoding::kUtf16Be};

  void AddCustomControls(wxFileDialogCustomize& customizer) override;
  void TransferDataFromCustomControls() override;

  // What the user chose, once the dialog was accepted.
  TextFileEncoding chosen() const { return chosen_; }

 private:
  wxFileDialogChoice* choice_ = nullptr;
  TextFileEncoding chosen_ = TextFileEncoding::kDetect;
};

#endif  // TARVENNA_APP_FILE_ENCODING_CHOICE_H_
