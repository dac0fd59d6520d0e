// EntryWindow: reads the entries of a walk whose offsets ascend, as most
// walks of a TM's records do, through one window over the file: a read of
// the disk for many entries instead of one for each. An entry far from
// the last one is read alone, so that a walk over few scattered entries
// reads no more than it needs.

#ifndef TARVENNA_ENGINE_ENTRY_WINDOW_H_
#define TARVENNA_ENGINE_ENTRY_WINDOW_H_

#include <cstdint>
#include <vector>

#include "engine/tm_engine_rep.h"
#include "engine/tm_entry.h"

class EntryWindow {
 public:
  explicit EntryWindow(TmEngine::Rep& rep) : rep_(rep) {}

  // Reads the entry at `offset`. False when it cannot be read.
  bool Read(int32_t offset, TmEntry* entry);

 private:
  // How much one read of the window takes in, and how far ahead of it an
  // entry may lie and still be worth reading it for.
  static constexpr size_t kWindowBytes = 1 << 20;
  static constexpr uint64_t kNearBytes = 64 * 1024;

  TmEngine::Rep& rep_;
  std::vector<uint8_t> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
  uint64_t lastAt_ = UINT64_MAX;  // the entry read before
};

#endif  // TARVENNA_ENGINE_ENTRY_WINDOW_H_
