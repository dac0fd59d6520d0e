// For tests and benchmarks only: what the engine keeps to itself, opened up
// for checking it from outside. Nothing in the program uses these.

#ifndef TARVENNA_ENGINE_TEST_PEERS_H_
#define TARVENNA_ENGINE_TEST_PEERS_H_

#include <cstddef>
#include <cstdint>

#include "engine/key_index.h"
#include "engine/tm_match.h"
#include "engine/tm_store.h"

class TmEngineTestPeer {
 public:
  // The KeyIndex in memory, byte for byte as the next save writes it.
  static const KeyIndex& Keys(const TmEngine& engine);

  // Bytes of the KeyIndex held in memory now, without loading it.
  static uint32_t KeyBytesInMemory(const TmEngine& engine);

  // FindMatches by scoring every record in turn: the plain algorithm, which
  // FindMatches must always agree with hit for hit.
  static int32_t FindMatchesByScan(TmEngine& engine, const char* text,
                                   int32_t threshold, bool concordance,
                                   TmMatchList& list);

  // Bytes held in memory for the open TM beyond the KeyIndex itself: the
  // duplicate and word indexes, once built.
  static size_t IndexMemoryUsage(const TmEngine& engine);

  // Leaves the TM as a process killed in the middle of a change leaves it:
  // its files closed and its locks released, the TM half written and the
  // journal in place, nothing rolled back. For systems where a test cannot
  // fork a writer to kill.
  static void AbandonLikeAKilledProcess(TmEngine& engine);
};

class TmStoreTestPeer {
 public:
  // The hits of the last query in sorted order: the walk runs from the
  // back to the front.
  static const TmMatchList& Matches(const TmStore& store) {
    return store.matches_;
  }
};

#endif  // TARVENNA_ENGINE_TEST_PEERS_H_
