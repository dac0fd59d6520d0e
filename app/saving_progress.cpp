/*
 * Routes a TM's reports of its writing to the wait cursor, the status bar and a cancellable
 * progress window. Making a CSavingProgress hooks Update into the TM, and destroying it puts a
 * default LoadProgress back and tears down any display it made itself. Update makes that display
 * at the first report, unless the caller passed its own.
 */
#include "app/saving_progress.h"

#include <algorithm>

#include <wx/frame.h>

#include "app/platform/resource_strings.h"
#include "res/resource_ids.h"

bool ShowProgress(CLongOperation& busy, CCancellableProgress& cancel, uint64_t done,
                  uint64_t whole) {
  // The status bar takes an int, so `done` is capped at INT32_MAX. A `whole` of zero gives -1
  // rather than a division by zero; 30 of 120 gives 25.
  busy.Progress(static_cast<int32_t>(std::min<uint64_t>(done, INT32_MAX)),
                whole > 0 ? static_cast<int>(done * 100 / whole) : -1);
  return cancel.Update(static_cast<int64_t>(done), static_cast<int64_t>(whole));
}

CSavingProgress::CSavingProgress(TranslationMemory* tm, wxFrame* frame)
    : tm_(frame ? tm : nullptr), frame_(frame) {
  Listen();
}

CSavingProgress::CSavingProgress(TranslationMemory* tm, CLongOperation& busy,
                                 CCancellableProgress& cancel)
    : tm_(tm), frame_(nullptr), busy_(&busy), cancel_(&cancel) {
  Listen();
}

void CSavingProgress::Listen() {
  if (tm_) {
    tm_->SetChangeProgress(
        [this](uint64_t done, uint64_t whole) { return Update(done, whole); });
  }
}

CSavingProgress::~CSavingProgress() {
  // The lambda set in Listen captures this, so it must leave the TM before the object goes.
  if (tm_) tm_->SetChangeProgress(LoadProgress());
  // The window first, then the status bar and the cursor.
  own_cancel_.reset();
  own_busy_.reset();
}

bool CSavingProgress::Update(uint64_t done, uint64_t whole) {
  if (!busy_) {
    own_busy_ = std::make_unique<CLongOperation>(frame_, IDS_SAVING_TM);
    own_cancel_ = std::make_unique<CCancellableProgress>(
        frame_, LoadResourceString(IDS_COMMAND_SAVE), LoadResourceString(IDS_SAVING_TM));
    busy_ = own_busy_.get();
    cancel_ = own_cancel_.get();
  }
  return ShowProgress(*busy_, *cancel_, done, whole);
}
