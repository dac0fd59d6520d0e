// The progress of long work the user may stop: a window with a bar and a
// Cancel button, shown once the work has taken longer than a moment (a
// short one flashes nothing), its owner's input shut off meanwhile.
//
//   CCancellableProgress progress(window, title, message);
//   options.progress = progress.Callback();  // false once Cancel was pressed

#ifndef TARVENNA_APP_PLATFORM_CANCELLABLE_PROGRESS_H_
#define TARVENNA_APP_PLATFORM_CANCELLABLE_PROGRESS_H_

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/stopwatch.h>
#include <wx/string.h>

class wxProgressDialog;
class wxWindow;

class CCancellableProgress {
 public:
  CCancellableProgress(wxWindow* owner, const wxString& title, const wxString& message);
  ~CCancellableProgress();

  // How long work runs before its progress shows: a moment, or for a
  // test that wants to see it at once, none.
  static constexpr long kDefaultDelayMs = 300;
  static void SetDelay(long ms) { delay_ms_ = ms; }

  // Shows that `done` of `total` are done; false once the user cancelled.
  bool Update(int64_t done, int64_t total);
  std::function<bool(int64_t, int64_t)> Callback();

 private:
  wxWindow* owner_;
  wxString title_;
  wxString message_;
  wxStopWatch clock_;
  std::unique_ptr<wxProgressDialog> dialog_;
  bool cancelled_ = false;
  static inline long delay_ms_ = kDefaultDelayMs;
};

#endif  // TARVENNA_APP_PLATFORM_CANCELLABLE_PROGRESS_H_
