#include "interchange/entry_walk.h"

bool WalkEntries(TranslationMemory& tm, const EntryVisitor& visit,
                 const ProgressCallback& progress) {
  int32_t number = 1;
  const std::unique_ptr<TmIterator> it = tm.NewIterator();
  EntryHistory history;
  for (; it->Valid(); it->Next(), ++number) {
    visit(it->entry(), it->keyWords(), number, it->history(&history) ? &history : nullptr);
    if (progress && number % kProgressInterval == 0) progress(number);
  }
  return it->status().ok();
}
