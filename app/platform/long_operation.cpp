/*
 * Shows a long operation's wait cursor and status text from construction until End, which does its
 * work once, whether it is called early or from the destructor. Progress may come any number of
 * times in between: its first call shuts the input off.
 */
#include "app/platform/long_operation.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/platform/resource_strings.h"

namespace {

void ShowStatusText(wxFrame* frame, const wxString& text) {
  if (frame && frame->GetStatusBar()) frame->SetStatusText(text, 0);
}

}  // namespace

CLongOperation::CLongOperation(wxFrame* frame, int status_text_id)
    : frame_(frame), text_(LoadResourceString(status_text_id)) {
  if (frame_) {
    frame_->Refresh();
    frame_->Update();
  }
  wxBeginBusyCursor();
  ShowStatusText(frame_, text_);
}

CLongOperation::~CLongOperation() { End(); }

void CLongOperation::End() {
  // Without this flag, an explicit End followed by the destructor's would end the busy cursor
  // twice.
  if (ended_) return;
  ended_ = true;
  input_off_.reset();
  ShowStatusText(frame_, LoadResourceString(IDS_IDLE_MESSAGE));
  wxEndBusyCursor();
}

void CLongOperation::Progress(int32_t done, int percent) {
  // Only work that runs long enough to report progress shuts the input off.
  if (!input_off_) input_off_ = std::make_unique<wxWindowDisabler>();
  ShowStatusText(frame_,
                 percent >= 0
                     ? wxString::Format(LoadResourceString(IDS_PROGRESS_PERCENT), text_, percent)
                     : wxString::Format(LoadResourceString(IDS_PROGRESS), text_,
                                        static_cast<int>(done)));
  // With true, Yield returns at once when events are already being yielded, so a nested Progress
  // does not re-enter it.
  if (wxTheApp) wxTheApp->Yield(true);
}
