/*
 * Records byte replacements and insertions against an original and applies them in one pass.
 * Replace stores each splice with its creation order. Apply sorts by offset, putting insertions
 * before the replacement at the same place, and copies the untouched bytes between splices.
 * Example: on abcdef, Replace(2, 2, X) then Insert(2, Y) gives abYXef.
 */
#include "documents/byte_splice.h"

#include <algorithm>

void ByteSplice::Replace(uint64_t offset, uint64_t length, std::string bytes) {
  splices_.push_back(Splice{offset, length, std::move(bytes), splices_.size()});
}

std::string ByteSplice::Apply(const std::string& original) const {
  std::vector<const Splice*> ordered;
  for (const Splice& splice : splices_) ordered.push_back(&splice);
  // By place; at one place, insertions first in the order made, then the
  // replacement that starts there.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Splice* a, const Splice* b) {
    if (a->offset != b->offset) return a->offset < b->offset;
    if ((a->length == 0) != (b->length == 0)) return a->length == 0;
    return a->order < b->order;
  });
  std::string result;
  result.reserve(original.size());
  uint64_t at = 0;
  for (const Splice* splice : ordered) {
    // Clamping keeps at moving forward and inside the original.
    const uint64_t offset = std::min<uint64_t>(std::max(splice->offset, at), original.size());
    result.append(original, at, offset - at);
    result += splice->bytes;
    at = std::min<uint64_t>(offset + splice->length, original.size());
  }
  result.append(original, at, std::string::npos);
  return result;
}
