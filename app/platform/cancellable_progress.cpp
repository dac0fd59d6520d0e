/*
 * Creates the progress window only after the stopwatch, started at construction, passes the shared
 * delay. Each Update then maps done/total onto a fixed scale of steps. Once Cancel is seen, it is
 * remembered, so every later call returns false without touching the window.
 */
#include "app/platform/cancellable_progress.h"

#include <wx/progdlg.h>

#include <algorithm>

namespace {

// The bar's steps.
constexpr int kSteps = 1000;

}  // namespace

CCancellableProgress::CCancellableProgress(wxWindow* owner, const wxString& title,
                                           const wxString& message)
    : owner_(owner), title_(title), message_(message) {}

CCancellableProgress::~CCancellableProgress() = default;

bool CCancellableProgress::Update(int64_t done, int64_t total) {
  if (cancelled_) return false;
  if (!dialog_ && clock_.Time() < delay_ms_) return true;
  if (!dialog_) {
    dialog_ = std::make_unique<wxProgressDialog>(
        title_, message_, kSteps, owner_, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
  }
  // Example: 500 of 2000 gives 500*1000/2000 = 250. done equal to total gives 1000, clipped to
  // 999, so the bar never reaches its maximum. A total of zero or below gives 0.
  const int step = total > 0 ? static_cast<int>(std::min<int64_t>(done * kSteps / total, kSteps - 1))
                             : 0;
  cancelled_ = !dialog_->Update(step);
  return !cancelled_;
}

std::function<bool(int64_t, int64_t)> CCancellableProgress::Callback() {
  return [this](int64_t done, int64_t total) { return Update(done, total); };
}
