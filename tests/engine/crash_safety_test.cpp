// A TM survives crashes, full disks and a second writer: it always opens
// with exactly the entries of its last completed save.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "interchange/import_tab_delimited.h"
#include "tests/child_process.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/tm_fixture.h"

namespace {

class CrashSafetyTest : public TmFixture {
 protected:
  void AddSequence(int from, int to) { ::AddSequence(store_, from, to); }
  bool JournalThere() { return FileExists(Env::Default(), JournalFileOf(path_)); }
};

TEST_F(CrashSafetyTest, JournalLivesOnlyWhileAChangeIsUnsaved) {
  EXPECT_FALSE(JournalThere());
  AddSequence(0, 2);
  EXPECT_TRUE(JournalThere());
  ASSERT_TRUE(store_.SaveIndex());
  EXPECT_FALSE(JournalThere());
  EXPECT_EQ(Add(SourceOf(0), TargetOf(0)), AddOutcome::kAlreadyPresent);
  EXPECT_EQ(Add("12"), AddOutcome::kEmpty);
  EXPECT_FALSE(JournalThere());
  ASSERT_TRUE(store_.SaveIndex());
  EXPECT_FALSE(JournalThere());
}

TEST_F(CrashSafetyTest, OpenRollsBackAChangeACrashInterrupted) {
  AddSequence(0, 3);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const Bytes saved = ReadBytes(path_);
  // Enough entries that their records reach the disk over the old index.
  const pid_t child = StartChild([this] {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    store.Open(path_.c_str(), false, nullptr, nullptr, nullptr);
    for (int i = 3; i < 3000; ++i) {
      store.AddEntry(SourceOf(i).c_str(), TargetOf(i).c_str(), "", "", -1, -1, -1, -1);
    }
    raise(SIGKILL);
  });
  WaitFor(child);
  ASSERT_TRUE(JournalThere());
  ASSERT_NE(ReadBytes(path_), saved);

  Reopen();
  EXPECT_FALSE(JournalThere());
  ExpectSequence(store_, 3);
  store_.Close();
  EXPECT_EQ(ReadBytes(path_), saved);
}

TEST_F(CrashSafetyTest, CloseRollsBackChangesNeverSaved) {
  AddSequence(0, 2);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const Bytes saved = ReadBytes(path_);
  Reopen();
  AddSequence(2, 3000);
  store_.Close();
  EXPECT_FALSE(JournalThere());
  EXPECT_EQ(ReadBytes(path_), saved);
}

// A journal of ours that never completed was written before any write to
// the TM: it is dropped, and the TM stays as it is.
// A journal never completed (cut within its head, or without the checksum
// that completes it) was made before any write to the TM: it goes.
TEST_F(CrashSafetyTest, IncompleteJournalsAreDropped) {
  AddSequence(0, 5);
  ASSERT_TRUE(store_.SaveIndex());
  AddSequence(5, 6);  // writes a complete journal to take apart
  const std::string journalPath = JournalFileOf(path_);
  const Bytes journal = ReadBytes(journalPath);
  ASSERT_GT(journal.size(), 40u);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const Bytes saved = ReadBytes(path_);

  Bytes unchecked = journal;
  std::fill(unchecked.begin() + 8, unchecked.begin() + 16, 0);  // no checksum yet
  const Bytes variants[] = {{},
                            Bytes(journal.begin(), journal.begin() + 3),
                            Bytes(journal.begin(), journal.begin() + 20),
                            unchecked,
                            Bytes(unchecked.begin(), unchecked.end() - 7)};
  for (const Bytes& variant : variants) {
    WriteBytes(journalPath, variant);
    Reopen();
    EXPECT_FALSE(JournalThere()) << variant.size();
    EXPECT_FALSE(FileExists(Env::Default(), journalPath + ".damaged"));
    ExpectSequence(store_, 6);
    store_.Close();
    EXPECT_EQ(ReadBytes(path_), saved);
  }
}

TEST_F(CrashSafetyTest, JournalOfAFileSinceDeletedIsIgnored) {
  AddSequence(0, 3);  // leaves a journal beside the TM
  const Bytes journal = ReadBytes(JournalFileOf(path_));
  store_.Close();
  WriteBytes(JournalFileOf(path_), journal);
  std::remove(path_.c_str());
  ASSERT_EQ(store_.Open(path_.c_str(), false, "DE-DE", "FR-FR", "windows-1252"),
            OpenResult::kOpened);
  EXPECT_FALSE(JournalThere());
  Reopen();
  EXPECT_EQ(store_.SourceLocale(), "DE-DE");
  EXPECT_EQ(store_.EntryCount(), 0);
}

TEST_F(CrashSafetyTest, OneWriterAtATime) {
  AddSequence(0, 1);
  ASSERT_TRUE(store_.SaveIndex());
  TmStore second;
  EXPECT_EQ(second.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kInUse);
  EXPECT_EQ(second.Create(path_.c_str(), "EN-US", "DE-DE", nullptr, true),
            OpenResult::kInUse);
  // A reader is never turned away.
  ASSERT_EQ(second.Open(path_.c_str(), true, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  EXPECT_EQ(second.EntryCount(), 1);

  const pid_t child = StartChild([this] {
    TmStore other;
    _exit(other.Open(path_.c_str(), false, nullptr, nullptr, nullptr) ==
                  OpenResult::kInUse
              ? 0
              : 1);
  });
  EXPECT_EQ(WEXITSTATUS(WaitFor(child)), 0) << "another process must be refused";

  store_.Close();
  EXPECT_EQ(second.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
}

// A writer adds entries one by one, saving after each, then imports a file
// of 1,000 lines, over and over; it is killed at random moments. After each
// kill the TM opens with a completed save: every single add, or the whole
// import, never part of one.
TEST_F(CrashSafetyTest, KilledAtRandomMomentsTheTmKeepsItsLastSave) {
  constexpr int kSingles = 5, kImported = 1000, kCycle = kSingles + kImported;
  store_.Close();
  const std::string import = dir_.File("import.txt");
  const std::string log = dir_.File("saved.log");
  std::mt19937 random(7);
  int lastLogged = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t child = StartChild([&] {
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      auto logSaved = [fd](int count) {
        if (write(fd, &count, sizeof count) != sizeof count) _exit(2);
      };
      FileTm storeTm;
      TmStore& store = storeTm.store();
      if (store.Open(path_.c_str(), false, nullptr, nullptr, nullptr) != OpenResult::kOpened) _exit(3);
      for (;;) {
        const int base = store.EntryCount();
        const int inCycle = base % kCycle;
        if (inCycle < kSingles) {
          store.AddEntry(SourceOf(base).c_str(), TargetOf(base).c_str(), "", "", -1,
                         -1, -1, -1);
        } else {
          WriteBytes(import, ToBytes(SequenceLines(base, base + kImported)));
          ImportTabDelimited(storeTm, import);
        }
        if (!store.SaveIndex()) _exit(4);
        logSaved(store.EntryCount());
      }
    });
    usleep(static_cast<useconds_t>(1000 + random() % 100000));
    kill(child, SIGKILL);
    const int status = WaitFor(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

    // The last count logged; a save the last round completed but did not
    // log, which this round's writer started from, may be later.
    const Bytes logged = ReadBytes(log);
    if (logged.size() >= sizeof(int)) {
      int last = 0;
      std::memcpy(&last, logged.data() + logged.size() - sizeof(int), sizeof(int));
      lastLogged = std::max(lastLogged, last);
    }
    FileTm storeTm;
    TmStore& store = storeTm.store();
    ASSERT_EQ(store.Open(path_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened) << round;
    EXPECT_FALSE(JournalThere()) << round;
    const int count = store.EntryCount();
    // The save after the last one logged may have completed just before the
    // kill; nothing later can have.
    EXPECT_GE(count, lastLogged);
    EXPECT_LE(count, lastLogged + kImported);
    EXPECT_LE(count % kCycle, kSingles) << "part of an import survived";
    ExpectSequence(store, count);
    if (HasFatalFailure()) return;
    // A save completes before it is logged (the journal is deleted and its
    // folder flushed first), so a kill may leave the last save unlogged: the
    // next round's writer starts from it.
    lastLogged = std::max(lastLogged, count);
  }
}

// A writer edits every entry of the TM in one change (a new target for
// each), saving after each pass, which compacts the TM now and then; it is
// killed at random moments. After each kill the TM opens with one whole
// pass: every entry with the same target, none lost, none twice.
TEST_F(CrashSafetyTest, KilledWhileEditingTheTmKeepsItsLastSave) {
  constexpr int kEntries = 400;
  AddSequence(0, kEntries);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  std::mt19937 random(11);
  for (int round = 0; round < 15; ++round) {
    const pid_t child = StartChild([&] {
      FileTm tm;
      TmOpenOptions options;
      options.writable = true;
      if (tm.Open(path_, options) != OpenResult::kOpened) _exit(3);
      for (int pass = 0;; ++pass) {
        std::vector<EntryId> ids;
        for (auto it = tm.NewIterator(); it->Valid(); it->Next()) ids.push_back(it->id());
        int i = 0;
        for (const EntryId& id : ids) {
          TmEntry entry{SourceOf(i++), "Pass " + std::to_string(round) + "." +
                                           std::to_string(pass) + std::string(200, '.'),
                        "", "", -1, -1, -1, -1};
          if (tm.Update(id, entry) != ChangeOutcome::kDone) _exit(4);
        }
        if (!tm.Commit()) _exit(5);
      }
    });
    usleep(static_cast<useconds_t>(1000 + random() % 150000));
    kill(child, SIGKILL);
    const int status = WaitFor(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

    FileTm tm;
    TmOpenOptions options;
    options.writable = true;
    ASSERT_EQ(tm.Open(path_, options), OpenResult::kOpened) << round;
    EXPECT_FALSE(JournalThere()) << round;
    int i = 0;
    std::string target;
    for (auto it = tm.NewIterator(); it->Valid(); it->Next(), ++i) {
      ASSERT_EQ(it->entry().source, SourceOf(i)) << round;
      if (i == 0) target = it->entry().target;
      ASSERT_EQ(it->entry().target, target) << round << ": part of a pass survived";
    }
    ASSERT_EQ(i, kEntries) << round;
  }
}

// The disk fills up: the save that cannot be written reports the failure,
// the change goes back to the last save at once, and the TM opens with the
// entries of the last save that could be written.
TEST_F(CrashSafetyTest, FullDiskKeepsTheLastSave) {
  AddSequence(0, 10);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const off_t size = static_cast<off_t>(ReadBytes(path_).size());
  const std::string log = dir_.File("saved.log");
  const pid_t child = StartChild([&] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    rlimit limit{static_cast<rlim_t>(size + 20000), static_cast<rlim_t>(size + 20000)};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FileTm storeTm;
    TmStore& store = storeTm.store();
    if (store.Open(path_.c_str(), false, nullptr, nullptr, nullptr) != OpenResult::kOpened) _exit(3);
    int saved = store.EntryCount();
    for (int i = saved; i < 10000; ++i) {
      store.AddEntry(SourceOf(i).c_str(), TargetOf(i).c_str(), "", "", -1, -1, -1, -1);
      if (!store.SaveIndex()) {
        const int report[2] = {saved, store.HasUnsavedChanges() ? 1 : 0};
        if (write(fd, report, sizeof report) != sizeof report) _exit(2);
        _exit(0);  // as a program that stops here, without closing the TM
      }
      saved = store.EntryCount();
    }
    _exit(5);
  });
  ASSERT_EQ(WEXITSTATUS(WaitFor(child)), 0) << "the full disk went unnoticed";
  const Bytes report = ReadBytes(log);
  ASSERT_EQ(report.size(), 2 * sizeof(int));
  int saved, unsaved;
  std::memcpy(&saved, report.data(), sizeof saved);
  std::memcpy(&unsaved, report.data() + sizeof saved, sizeof unsaved);
  EXPECT_GT(saved, 10);
  EXPECT_EQ(unsaved, 0) << "the failed change must be gone";

  Reopen();
  EXPECT_FALSE(JournalThere());
  ExpectSequence(store_, saved);
}

// A program started with its standard streams closed writes its messages
// to descriptors 0 to 2 all the same: the TM and its journal must never be
// opened there, or those messages become their bytes.
TEST_F(CrashSafetyTest, NoTmOrJournalIsOpenedAsAStandardStream) {
  AddSequence(0, 3);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const pid_t child = StartChild([this] {
    close(0);
    close(1);
    close(2);
    const char message[] = "This entry exists already.\n";
    auto shout = [&] {
      for (int fd = 0; fd <= 2; ++fd) {
        if (write(fd, message, sizeof message - 1) < 0) continue;
      }
    };
    FileTm storeTm;
    TmStore& store = storeTm.store();
    if (store.Open(path_.c_str(), false, nullptr, nullptr, nullptr) !=
        OpenResult::kOpened) {
      _exit(3);
    }
    shout();
    ::AddSequence(store, 3, 5);  // makes the journal
    shout();
    if (!store.SaveIndex()) _exit(4);
    shout();
    _exit(0);
  });
  const int status = WaitFor(child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  Reopen();
  EXPECT_FALSE(JournalThere());
  ExpectSequence(store_, 5);
}

}  // namespace
