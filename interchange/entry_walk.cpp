/*
 * Runs the TM's iterator once, handing each entry and its running number to the visitor, and asks
 * progress whether to go on.
 */
#include "interchange/entry_walk.h"

WalkEnd WalkEntries(TranslationMemory& tm, const EntryVisitor& visit,
                    const ProgressCallback& progress) {
  int32_t number = 1;
  const int64_t whole = tm.EntryCount();
  const std::unique_ptr<TmIterator> it = tm.NewIterator();
  EntryHistory history;
  for (; it->Valid(); it->Next(), ++number) {
    visit(it->entry(), it->keyWords(), number, it->history(&history) ? &history : nullptr);
    // Asked every kProgressInterval entries; a false answer ends the walk before the next entry is
    // read.
    if (progress && number % kProgressInterval == 0 && !progress({number, number, whole})) {
      return WalkEnd::kStopped;
    }
  }
  return it->status().ok() ? WalkEnd::kAll : WalkEnd::kUnreadable;
}
