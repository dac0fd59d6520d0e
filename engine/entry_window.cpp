/*
 * Reads one entry of a walk whose offsets mostly ascend. The entry comes from the window when the
 * window holds it. An entry far from the previous one is read alone. Otherwise the window is
 * reloaded, starting at that entry.
 */
#include "engine/entry_window.h"

bool EntryWindow::Read(int32_t offset, TmEntry* entry) {
  if (offset == kNoEntryOffset) return false;
  const uint64_t at = EntryPosition(offset);
  const bool near = at >= lastAt_ && at - lastAt_ < kNearBytes;
  lastAt_ = at;
  size_t needed = 1;
  if (at >= windowStart_ && at < windowStart_ + windowLength_) {
    const size_t in = static_cast<size_t>(at - windowStart_);
    if (entry->ReadFrom(window_.data() + in, windowLength_ - in, &needed)) return true;
    // A zero `needed` fails the read outright; a nonzero one falls through to reading the entry
    // from the file.
    if (needed == 0) return false;
  }
  // Entries far apart are read one by one; a dense walk moves the window.
  if (!near) return rep_.ReadEntryAt(*entry, offset);
  window_.resize(kWindowBytes);
  windowStart_ = at;
  if (!rep_.ReadAt(at, window_.size(), window_.data(), &windowLength_).ok()) {
    windowLength_ = 0;
    return false;
  }
  return entry->ReadFrom(window_.data(), windowLength_, &needed) ||
         (needed != 0 && rep_.ReadEntryAt(*entry, offset));
}
