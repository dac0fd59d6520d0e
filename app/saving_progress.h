// CSavingProgress: while it lives, a change of the open TM that writes more
// than a moment's worth keeps the window alive, as every long operation of
// the program does. A TM file journals its whole key index at a change's
// first write and rewrites it at the commit (880 MB at ten million
// entries): meanwhile the wait cursor shows, the share written joins the
// status bar, and after a moment a progress window offers a Cancel, which
// takes the change back (the TM as last saved; the change's own message
// says so). Nothing shows for a TM that reports no writing.
//
//   const AddOutcome added =
//       WithSavingShown(tm, MainFrame(), [&] { return tm->Add(entry); });
//   ... (a message, if there is one to give)
//   if (!WithSavingShown(tm, MainFrame(), [&] { return tm->Commit(); })) ...

#ifndef TARVENNA_APP_SAVING_PROGRESS_H_
#define TARVENNA_APP_SAVING_PROGRESS_H_

#include <cstdint>
#include <memory>

#include "app/platform/cancellable_progress.h"
#include "app/platform/long_operation.h"
#include "engine/translation_memory.h"

class wxFrame;

// Shows that `done` of `whole` (bytes, records) are done: the share in the
// status bar and in the progress window. False once the user cancelled.
bool ShowProgress(CLongOperation& busy, CCancellableProgress& cancel, uint64_t done,
                  uint64_t whole);

class CSavingProgress {
 public:
  // Either may be null: then nothing is shown.
  CSavingProgress(TranslationMemory* tm, wxFrame* frame);
  // For work that shows its own progress (an import): the TM's writing
  // goes to the same status bar and progress window.
  CSavingProgress(TranslationMemory* tm, CLongOperation& busy, CCancellableProgress& cancel);
  ~CSavingProgress();

  CSavingProgress(const CSavingProgress&) = delete;
  CSavingProgress& operator=(const CSavingProgress&) = delete;

 private:
  // Has the TM report its writing to Update.
  void Listen();
  // The TM's report: `done` bytes of `whole` written; false once cancelled.
  bool Update(uint64_t done, uint64_t whole);

  TranslationMemory* tm_;
  wxFrame* frame_;
  // Made at the first report, so that a change that writes nothing worth
  // reporting shows nothing; or the work's own.
  std::unique_ptr<CLongOperation> own_busy_;
  std::unique_ptr<CCancellableProgress> own_cancel_;
  CLongOperation* busy_ = nullptr;
  CCancellableProgress* cancel_ = nullptr;
};

// Runs `work`, a change or a commit of `tm`, with its writing shown; the
// showing ends with the work, before anything is said of how it went.
template <typename Work>
auto WithSavingShown(TranslationMemory* tm, wxFrame* frame, Work work) -> decltype(work()) {
  CSavingProgress saving(tm, frame);
  return work();
}

#endif  // TARVENNA_APP_SAVING_PROGRESS_H_
