/*
 * Each peer reaches through the engine's rep_ to its private state and adds no logic of its own.
 */
#include "engine/test_peers.h"

#include "engine/tm_engine_rep.h"

const KeyIndex& TmEngineTestPeer::Keys(const TmEngine& engine) {
  return engine.rep_->Keys();
}

int32_t TmEngineTestPeer::FindMatchesByScan(TmEngine& engine, const char* text,
                                            int32_t threshold, bool concordance,
                                            TmMatchList& list) {
  return engine.rep_->FindMatchesByScan(text, threshold, concordance, list);
}

size_t TmEngineTestPeer::IndexMemoryUsage(const TmEngine& engine) {
  return engine.rep_->duplicates.MemoryUsage() + engine.rep_->words.MemoryUsage();
}

void TmEngineTestPeer::AbandonLikeAKilledProcess(TmEngine& engine) {
  engine.rep_->Reset();
}

// Reads the keys member directly rather than through Rep::Keys().
uint32_t TmEngineTestPeer::KeyBytesInMemory(const TmEngine& engine) {
  return engine.rep_->keys.size();
}
