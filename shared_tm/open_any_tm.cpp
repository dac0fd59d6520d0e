/*
 * Routes a TM name either to the file opener or, for a shared-TM address, to SharedTm. Whether
 * SharedTm is compiled in depends on TARVENNA_HAVE_SHARED_TM.
 */
#include "shared_tm/open_any_tm.h"

#include "shared_tm/shared_tm_address.h"
#ifdef TARVENNA_HAVE_SHARED_TM
#include "shared_tm/shared_tm.h"
#endif

bool SharedTmsAvailable() {
#ifdef TARVENNA_HAVE_SHARED_TM
  return true;
#else
  return false;
#endif
}

OpenResult OpenAnyTm(const std::string& name, const TmOpenOptions& options,
                  std::unique_ptr<TranslationMemory>* tm, TmFailure* failure) {
  if (!IsSharedTmAddress(name)) return TranslationMemory::Open(name, options, tm, failure);
  // *tm is emptied before any shared open, so a failed open never leaves a TM from an earlier call
  // in it.
  tm->reset();
#ifdef TARVENNA_HAVE_SHARED_TM
  auto shared = std::make_unique<SharedTm>();
  const OpenResult result = shared->Open(name, options);
  if (failure) *failure = shared->LastFailure();
  // The failure is copied whatever the result; *tm takes the TM only on kOpened, and otherwise the
  // TM is destroyed here.
  if (result == OpenResult::kOpened) *tm = std::move(shared);
  return result;
#else
  // Without shared-TM support every address fails the same way: kServerFailed, with the address in
  // its display form.
  if (failure) {
    *failure = TmFailure();
    failure->cause = TmFailure::Cause::kOpen;
    failure->openResult = OpenResult::kServerFailed;
    failure->path = DisplayAddress(name);
    failure->status = Status::Error(Status::Code::kInvalidArgument,
                                    "this build of the program has no shared TMs");
  }
  return OpenResult::kServerFailed;
#endif
}
