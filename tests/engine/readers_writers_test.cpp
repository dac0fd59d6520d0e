// One writer and any number of readers: a reader is never turned away by a
// writer, and always reads a state the writer saved whole, never a header
// and key index torn by a save in progress.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/tm_fixture.h"

namespace {

constexpr int kBatch = 7;

using ReadersWritersTest = TmFixture;

// Adds batches of entries to the TM at `path` and saves after each, until
// `stop` is set. False when the TM would not open, or an add or a save
// failed.
bool WriteBatches(const std::string& path, const std::atomic<bool>& stop) {
  TmStore store;
  if (store.Open(path.c_str(), false, nullptr, nullptr, nullptr) != OpenResult::kOpened) {
    return false;
  }
  for (int base = 0; !stop; base += kBatch) {
    for (int i = base; i < base + kBatch; ++i) {
      if (store.AddEntry(SourceOf(i).c_str(), TargetOf(i).c_str(), "", "", -1, -1, -1,
                         -1) != AddOutcome::kAdded) {
        return false;
      }
    }
    if (!store.SaveIndex()) return false;
  }
  return true;
}

// WriteBatches in another process until stopped, however the test ends.
// (On Windows, which cannot fork, the writer is a thread: its locks belong
// to its own open file, so it stands apart from the readers as another
// process does.)
class BatchWriter {
 public:
  explicit BatchWriter(const std::string& path) {
#ifdef _WIN32
    thread_ = std::thread([this, path] { written_ = WriteBatches(path, stop_); });
#else
    child_ = StartChild([this, path] { _exit(WriteBatches(path, stop_) ? 0 : 3); });
#endif
  }
  ~BatchWriter() { Stop(); }

  // Stops the writer; false when it failed meanwhile (where that is known:
  // a child process is killed mid-batch).
  bool Stop() {
#ifdef _WIN32
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return written_;
#else
    if (child_ > 0) {
      kill(child_, SIGKILL);
      WaitFor(child_);
      child_ = -1;
    }
    return true;
#endif
  }

 private:
  std::atomic<bool> stop_{false};
#ifdef _WIN32
  std::atomic<bool> written_{true};
  std::thread thread_;
#else
  pid_t child_ = -1;
#endif
};

// While a writer saves batch after batch, calls `read` over and over until
// it has seen 20 entry counts (what it returns), 5 s have passed or
// something failed; every count must be one a save left, and there must
// have been saves meanwhile.
void ReadWhileAWriterWorks(const std::string& path, const std::function<int(int read)>& read) {
  BatchWriter writer(path);
  std::set<int> counts;
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; counts.size() < 20 && std::chrono::steady_clock::now() - start <
                                            std::chrono::seconds(5);
       ++n) {
    const int count = read(n);
    if (testing::Test::HasFailure()) break;
    ASSERT_EQ(count % kBatch, 0) << "a count no save left";
    counts.insert(count);
  }
  EXPECT_TRUE(writer.Stop());
  EXPECT_GT(counts.size(), 3u) << "the writer must have been at work meanwhile";
}

// Readers open the TM over and over while a writer in another process adds
// batches of entries and saves after each.
TEST_F(ReadersWritersTest, ReadersSeeOnlySavedStatesWhileAWriterWorks) {
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  ReadWhileAWriterWorks(path_, [this](int read) {
    TmStore reader;
    EXPECT_EQ(reader.Open(path_.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened)
        << "read " << read;
    const int count = reader.EntryCount();
    ExpectSequence(reader, count);
    if (count > 0) {
      reader.SetThreshold(100);
      EXPECT_EQ(reader.Query(SourceOf(count - 1).c_str()), 1);
    }
    return count;
  });
}

// Readers opened to query read key records from the file as they query
// (and the stored word index in place), while a writer saves batch after
// batch: each query answers from a state the writer saved whole, the one
// the reader opened or, once that is gone, a later one.
TEST_F(ReadersWritersTest, ReadersOpenedToQueryAnswerFromSavedStatesWhileAWriterWorks) {
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  ReadWhileAWriterWorks(path_, [this](int read) {
    TmOpenOptions options;
    options.toQuery = true;
    std::unique_ptr<TranslationMemory> reader;
    if (TranslationMemory::Open(path_, options, &reader) != OpenResult::kOpened) {
      ADD_FAILURE() << "read " << read;
      return -1;
    }
    const int count = reader->EntryCount();
    QueryOptions query;
    query.threshold = 100;
    // Queried several times, with the writer's saves between them.
    for (int i : {count - 1, 0, count / 2, count - 1}) {
      if (count == 0) break;
      const std::vector<TmHit> hits = reader->Query(SourceOf(i), query);
      EXPECT_EQ(hits.size(), 1u) << i << " of " << count << ", read " << read;
      TmEntry entry;
      EXPECT_TRUE(!hits.empty() && reader->Get(hits[0].id, &entry) &&
                  entry.target == TargetOf(i))
          << i;
    }
    return count;
  });
}

// A reader that opened the TM in the middle of a writer's change, and so
// read the last save from the journal, holds nothing of it open: the
// writer's save deletes the journal, its next change makes a new one, and
// other readers open the TM meanwhile. (Windows keeps the name of a deleted
// file that is still open until it is closed.)
TEST_F(ReadersWritersTest, AReaderHoldsNoJournalOpen) {
  ::AddSequence(store_, 0, 2);
  ASSERT_TRUE(store_.SaveIndex());
  ::AddSequence(store_, 2, 3);
  TmStore reader;
  ASSERT_EQ(reader.Open(path_.c_str(), true, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  EXPECT_EQ(reader.EntryCount(), 2);
  ASSERT_TRUE(store_.SaveIndex());
  ::AddSequence(store_, 3, 4);
  TmStore second;
  ASSERT_EQ(second.Open(path_.c_str(), true, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  ExpectSequence(second, 3);
  ASSERT_TRUE(store_.SaveIndex());
  ExpectSequence(reader, 2);
}

// A writer waiting for readers that are loading the TM is not kept waiting
// by the readers that come after it, however many: they wait for it, as it
// has announced itself on the pending lock.
TEST_F(ReadersWritersTest, AWaitingWriterGoesBeforeNewReaders) {
  ::AddSequence(store_, 0, 3);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  // A reader in the middle of its load holds the state lock shared.
  std::unique_ptr<File> loading, arriving;
  ASSERT_TRUE(Env::Default()->OpenFile(path_, false, true, &loading).ok());
  ASSERT_TRUE(Env::Default()->OpenFile(path_, false, true, &arriving).ok());
  ASSERT_TRUE(loading->Lock(LockSlot::kState, LockKind::kShared).ok());

  class PausingEnv : public EnvWrapper {
   public:
    explicit PausingEnv(std::function<void()> onPause)
        : EnvWrapper(Env::Default()), onPause_(std::move(onPause)) {}
    void SleepForMicroseconds(int) override { onPause_(); }

   private:
    std::function<void()> onPause_;
  };
  int pauses = 0;
  Status arrivingReader;
  PausingEnv env([&] {
    if (++pauses == 1) {
      // A reader coming now finds the writer announced, and waits.
      arrivingReader = arriving->Lock(LockSlot::kPending, LockKind::kShared);
      loading->Unlock(LockSlot::kState);  // the first reader is done
    }
  });
  TmStore writer(&env);
  ASSERT_EQ(writer.Open(path_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(arrivingReader.code(), Status::Code::kBusy);
  // Once the writer is done, the reader's turn comes.
  EXPECT_TRUE(arriving->Lock(LockSlot::kPending, LockKind::kShared).ok());
}

}  // namespace
