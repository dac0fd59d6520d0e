/*
 * Opens every TM as a FileTm on the options' file system and hands it over only when it opened;
 * otherwise `tm` is emptied.
 */
#include "engine/translation_memory.h"

#include "engine/file_tm.h"

OpenResult TranslationMemory::Open(const std::string& name, const TmOpenOptions& options,
                                   std::unique_ptr<TranslationMemory>* tm,
                                   TmFailure* failure) {
  auto file = std::make_unique<FileTm>(options.env);
  const OpenResult result = file->Open(name, options);
  // The failure is copied whether or not the open succeeded.
  if (failure) *failure = file->LastFailure();
  if (result == OpenResult::kOpened) {
    *tm = std::move(file);
  } else {
    tm->reset();
  }
  return result;
}
