/*
 * Finds groups of byte-equal entries in two passes. One walk keeps only a 64-bit hash, the walk
 * position and the ID of each entry. After sorting by hash, only entries whose hash is shared are
 * read back with Get and compared by their texts. A run of one hash is split into groups of truly
 * equal texts, so a hash collision never merges different entries; single-entry groups are
 * dropped.
 */
#include "maintenance/equal_entries.h"

#include <algorithm>
#include <cstdint>

#include "engine/hash.h"

namespace {

struct Seen {
  uint64_t hash;
  uint32_t order;  // in the walk
  EntryId id;
};

// With kSource the target is left out, so entries that differ only in target hash alike.
uint64_t HashOf(const TmEntry& entry, Sameness same) {
  Hasher hasher;
  hasher.Add(entry.source.data(), entry.source.size());
  if (same == Sameness::kSourceAndTarget) {
    // The length keeps "ab" + "c" apart from "a" + "bc".
    const uint64_t length = entry.source.size();
    hasher.Add(&length, sizeof length).Add(entry.target.data(), entry.target.size());
  }
  return hasher.Value64();
}

bool Same(const TmEntry& a, const TmEntry& b, Sameness same) {
  return a.source == b.source && (same == Sameness::kSource || a.target == b.target);
}

}  // namespace

bool FindEqualEntries(TranslationMemory& tm, Sameness same, const CleanupOptions& options,
                      CleanupReport* report, std::vector<std::vector<HeldEntry>>* groups) {
  std::vector<Seen> seen;
  auto it = tm.NewIterator();
  if (!WalkForCleanup(tm, *it, options, report, [&](EntryId id, const TmEntry& entry) {
        // `order` is the count before the push: 0, 1, 2 in walk order.
        seen.push_back({HashOf(entry, same), static_cast<uint32_t>(seen.size()), id});
      })) {
    return false;
  }
  it.reset();
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
    // Ties are broken by order, so each run, and each group built from it, keeps the TM's order.
    return a.hash != b.hash ? a.hash < b.hash : a.order < b.order;
  });
  // Each run of one hash, read and split by the texts themselves.
  std::vector<std::pair<uint32_t, std::vector<HeldEntry>>> found;  // by first order
  for (size_t run = 0; run < seen.size();) {
    size_t end = run + 1;
    while (end < seen.size() && seen[end].hash == seen[run].hash) ++end;
    std::vector<std::pair<uint32_t, std::vector<HeldEntry>>> split;
    // `end - run > 1` skips a run of one hash without reading its entry.
    for (size_t i = run; end - run > 1 && i < end; ++i) {
      HeldEntry held{seen[i].id, TmEntry(), seen[i].order};
      // Any read failure ends the whole search, with no groups.
      if (!tm.Get(held.id, &held.entry)) {
        report->result = CleanupResult::kUnreadable;
        report->status = Status::Error(Status::Code::kIoError, "An entry of the TM cannot be read");
        return false;
      }
      // Each entry is compared with the first entry of every group found so far in this run.
      auto group = std::find_if(split.begin(), split.end(), [&](const auto& g) {
        return Same(g.second.front().entry, held.entry, same);
      });
      if (group == split.end()) {
        // The key is the group's first, and so smallest, walk order, which places it in the final
        // sort.
        split.push_back({seen[i].order, {std::move(held)}});
      } else {
        group->second.push_back(std::move(held));
      }
    }
    for (auto& group : split) {
      if (group.second.size() > 1) found.push_back(std::move(group));
    }
    run = end;
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  groups->clear();
  for (auto& group : found) groups->push_back(std::move(group.second));
  return true;
}
