// A long operation as the user sees it. The main window is repainted first,
// so that a dialog that has just closed leaves no trace on it while the work
// runs; then the wait cursor and a status-bar text show until the operation
// object goes out of scope, when the status bar says "Ready" again.
//
//   {
//     CLongOperation busy(frame, IDS_EXPORTING_TMX);
//     ExportTmx(store, ..., [&busy](const ProgressReport& p) {
//       busy.Progress(p.done, p.Percent());
//     });
//   }
//
// Work that reports its progress keeps the window alive: the share done (or
// where the whole is not known, the count) joins the status text, and the
// window repaints, while its input stays shut off so
// that nothing else can use the TM meanwhile.

#ifndef TARVENNA_APP_PLATFORM_LONG_OPERATION_H_
#define TARVENNA_APP_PLATFORM_LONG_OPERATION_H_

#include <cstdint>
#include <memory>

#include <wx/string.h>

class wxFrame;
class wxWindowDisabler;

class CLongOperation {
 public:
  CLongOperation(wxFrame* frame, int status_text_id);
  ~CLongOperation();

  CLongOperation(const CLongOperation&) = delete;
  CLongOperation& operator=(const CLongOperation&) = delete;

  // Ends the operation before the object goes: the cursor and the status
  // bar are as before, for a message about how it went.
  void End();

  // Shows that `percent` of the work is done, or where that is not known
  // (-1), that `done` lines or entries are; and lets the window repaint.
  void Progress(int32_t done, int percent = -1);

 private:
  wxFrame* frame_;
  wxString text_;
  std::unique_ptr<wxWindowDisabler> input_off_;
  bool ended_ = false;
};

#endif  // TARVENNA_APP_PLATFORM_LONG_OPERATION_H_
