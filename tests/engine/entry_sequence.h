// A deterministic sequence of entries that tests add and then expect to find
// again, in order, in a TM.

#ifndef TARVENNA_TESTS_ENGINE_ENTRY_SEQUENCE_H_
#define TARVENNA_TESTS_ENGINE_ENTRY_SEQUENCE_H_

#include <gtest/gtest.h>

#include <string>

#include "engine/tm_store.h"

// Entry i's number spelt in letters, since digits make no key words.
inline std::string Letters(int i) {
  std::string letters;
  do {
    letters += static_cast<char>('a' + i % 26);
    i /= 26;
  } while (i > 0);
  return letters;
}
inline std::string SourceOf(int i) {
  return "Entry " + Letters(i) + " of the sequence";
}
// Long enough that an import's records reach the disk before its save.
inline std::string TargetOf(int i) {
  return "Cible " + Letters(i) + std::string(150, '.');
}

// Adds entries `from` to `to` - 1 of the sequence.
inline void AddSequence(TmStore& store, int from, int to) {
  for (int i = from; i < to; ++i) {
    ASSERT_EQ(store.AddEntry(SourceOf(i).c_str(), TargetOf(i).c_str(), "", "",
                             -1, -1, -1, -1),
              AddOutcome::kAdded);
  }
}

// The TM must hold entries 0 to count - 1 of the sequence, in order.
inline void ExpectSequence(TmStore& store, int count) {
  ASSERT_EQ(store.EntryCount(), count);
  TmEntry entry;
  int i = 0;
  for (int32_t offset = store.FirstKey(); offset != -1;
       offset = store.NextKey(), ++i) {
    ASSERT_TRUE(store.ReadEntry(entry, offset)) << i;
    ASSERT_EQ(entry.source, SourceOf(i));
    ASSERT_EQ(entry.target, TargetOf(i));
  }
  ASSERT_EQ(i, count);
}

// The lines of a tab-delimited file of entries `from` to `to` - 1.
inline std::string SequenceLines(int from, int to) {
  std::string lines;
  for (int i = from; i < to; ++i) lines += SourceOf(i) + "\t" + TargetOf(i) + "\n";
  return lines;
}

#endif  // TARVENNA_TESTS_ENGINE_ENTRY_SEQUENCE_H_
