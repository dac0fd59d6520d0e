// One writer and any number of readers: a reader is never turned away by a
// writer, and always reads a state the writer saved whole, never a header
// and key index torn by a save in progress.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <set>
#include <string>

#include "tests/child_process.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/tm_fixture.h"

namespace {

constexpr int kBatch = 7;

using ReadersWritersTest = TmFixture;

// A writer in another process adds batches of entries and saves after each,
// without end; readers open the TM over and over meanwhile.
TEST_F(ReadersWritersTest, ReadersSeeOnlySavedStatesWhileAWriterWorks) {
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const pid_t writer = StartChild([this] {
    TmStore store;
    if (store.Open(path_.c_str(), false, nullptr, nullptr, nullptr) !=
        OpenResult::kOpened) {
      _exit(3);
    }
    for (int base = 0;; base += kBatch) {
      for (int i = base; i < base + kBatch; ++i) {
        store.AddEntry(SourceOf(i).c_str(), TargetOf(i).c_str(), "", "", -1, -1,
                       -1, -1);
      }
      if (!store.SaveIndex()) _exit(4);
    }
  });

  std::set<int> counts;
  const auto start = std::chrono::steady_clock::now();
  for (int read = 0; counts.size() < 20 && std::chrono::steady_clock::now() - start <
                                               std::chrono::seconds(5);
       ++read) {
    TmStore reader;
    ASSERT_EQ(reader.Open(path_.c_str(), true, nullptr, nullptr, nullptr),
              OpenResult::kOpened)
        << "read " << read;
    const int count = reader.EntryCount();
    ASSERT_EQ(count % kBatch, 0) << "a count no save left";
    ExpectSequence(reader, count);
    if (count > 0) {
      reader.SetThreshold(100);
      ASSERT_EQ(reader.Query(SourceOf(count - 1).c_str()), 1);
    }
    if (HasFatalFailure()) break;
    counts.insert(count);
  }
  kill(writer, SIGKILL);
  WaitFor(writer);
  EXPECT_GT(counts.size(), 3u) << "the writer must have been at work meanwhile";
}

}  // namespace
