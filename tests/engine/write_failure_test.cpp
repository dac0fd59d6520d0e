// Writes the system refuses (a full disk, a failing one): whichever write,
// sync or deletion fails, an add or an import either completes and is saved
// whole, or fails, says so, and leaves the TM exactly at its last save.
// Never is a failed write passed over and saved.

#include <gtest/gtest.h>

#include <string>

#include "interchange/import_tab_delimited.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/tm_fixture.h"

namespace {

constexpr int kSaved = 3;

class WriteFailureTest : public TmFixture {
 protected:
  void SetUp() override {
    TmFixture::SetUp();
    ::AddSequence(store_, 0, kSaved);
    ASSERT_TRUE(store_.SaveIndex());
    store_.Close();
    saved_ = ReadBytes(path_);
  }

  // Puts the TM back at its saved state and opens it through `env`.
  void OpenAgain(TmStore& store) {
    WriteBytes(path_, saved_);
    ASSERT_EQ(store.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
              OpenResult::kOpened);
  }

  // The TM as a program opens it next: `count` entries of the sequence, no
  // journal left, and, for the saved state, the very bytes of the last save.
  void ExpectTmHolds(int count) {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    ASSERT_EQ(store.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
              OpenResult::kOpened);
    ExpectSequence(store, count);
    store.Close();
    EXPECT_FALSE(FileExists(Env::Default(), JournalFileOf(path_)));
    if (count == kSaved) {
      EXPECT_EQ(ReadBytes(path_), saved_);
    }
  }

  Bytes saved_;
  FaultInjectionEnv env_;
};

// Enough lines that their records reach the file in several writes before
// the save.
constexpr int kImported = 5000;

TEST_F(WriteFailureTest, EveryFailedWriteOfAnImport) {
  const std::string input = dir_.File("items.txt");
  WriteBytes(input, ToBytes(SequenceLines(kSaved, kSaved + kImported)));
  int operations = 0;
  {
    FileTm cleanTm(&env_);
    TmStore& clean = cleanTm.store();
    OpenAgain(clean);
    const int before = env_.operations();
    ASSERT_TRUE(ImportTabDelimited(cleanTm, input).ok());
    operations = env_.operations() - before;
  }
  ASSERT_GT(operations, 10);
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n) + ": " +
                 env_.log()[env_.log().size() - operations + n - 1]);
    for (const Status& failure :
         {FaultInjectionEnv::NoSpace(), FaultInjectionEnv::IoError()}) {
      FileTm storeTm(&env_);
      TmStore& store = storeTm.store();
      OpenAgain(store);
      env_.FailOperation(n, failure);
      const ImportReport report = ImportTabDelimited(storeTm, input);
      env_.FailOperation(0);
      if (report.ok()) {
        EXPECT_EQ(report.counts.added, kImported);
        store.Close();
        ExpectTmHolds(kSaved + kImported);
      } else {
        EXPECT_TRUE(report.result == ImportResult::kTmFailed ||
                    report.result == ImportResult::kNotSaved);
        EXPECT_EQ(store.LastFailure().status.message(), failure.message());
        EXPECT_EQ(report.tmFailure.status.message(), failure.message());
        EXPECT_EQ(report.counts.added, 0) << "nothing of it was saved";
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(store.EntryCount(), kSaved) << "the TM is back at its last save";
        store.Close();
        ExpectTmHolds(kSaved);
      }
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(WriteFailureTest, EveryFailedWriteOfAnAdd) {
  int operations = 0;
  {
    FileTm cleanTm(&env_);
    TmStore& clean = cleanTm.store();
    OpenAgain(clean);
    const int before = env_.operations();
    ::AddSequence(clean, kSaved, kSaved + 1);
    ASSERT_TRUE(clean.SaveIndex());
    operations = env_.operations() - before;
  }
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE(n);
    FileTm storeTm(&env_);
    TmStore& store = storeTm.store();
    OpenAgain(store);
    env_.FailOperation(n);
    const bool added = store.AddEntry(SourceOf(kSaved).c_str(),
                                      TargetOf(kSaved).c_str(), "", "", -1, -1,
                                      -1, -1) == AddOutcome::kAdded;
    const bool saved = added && store.SaveIndex();
    env_.FailOperation(0);
    if (!saved) {
      EXPECT_EQ(store.LastFailure().status.message(), "No space left on device");
      EXPECT_TRUE(store.LastFailure().cause == TmFailure::Cause::kJournal ||
                  store.LastFailure().cause == TmFailure::Cause::kWrite);
    }
    store.Close();
    ExpectTmHolds(saved ? kSaved + 1 : kSaved);
    if (HasFatalFailure()) return;
  }
}

// Once the new header is on the disk the save is complete: a journal that
// cannot be deleted, or a folder that cannot be synced afterwards, loses
// nothing and is no failure.
TEST_F(WriteFailureTest, TheLastStepsOfASaveLoseNothing) {
  for (auto operation : {FaultInjectionEnv::Operation::kDelete,
                         FaultInjectionEnv::Operation::kFolderSync}) {
    FileTm storeTm(&env_);
    TmStore& store = storeTm.store();
    OpenAgain(store);
    ::AddSequence(store, kSaved, kSaved + 1);
    env_.FailEvery(operation, "-journal");
    EXPECT_TRUE(store.SaveIndex());
    env_.Reset();
    // The next change finds the stale journal and sets it aside.
    ::AddSequence(store, kSaved + 1, kSaved + 2);
    EXPECT_TRUE(store.SaveIndex());
    store.Close();
    ExpectTmHolds(kSaved + 2);
  }
}

// A full disk that keeps the journal from being made stops the import at
// the first line that would change the TM: one try, one message.
TEST_F(WriteFailureTest, AJournalThatCannotBeMadeStopsTheImportOnce) {
  const std::string input = dir_.File("items.txt");
  WriteBytes(input, ToBytes("12\t34\n" + SequenceLines(kSaved, kSaved + 2000)));
  FileTm storeTm(&env_);
  TmStore& store = storeTm.store();
  OpenAgain(store);
  env_.FailEvery(FaultInjectionEnv::Operation::kCreate, "-journal");
  const ImportReport report = ImportTabDelimited(storeTm, input);
  EXPECT_EQ(report.result, ImportResult::kTmFailed);
  EXPECT_EQ(report.counts.read, 2);
  EXPECT_EQ(report.counts.added, 0);
  EXPECT_EQ(env_.failuresInjected(), 1);
  EXPECT_EQ(store.LastFailure().cause, TmFailure::Cause::kJournal);
  EXPECT_EQ(store.LastFailure().path, JournalFileOf(path_));
  store.Close();
  ExpectTmHolds(kSaved);
}

// The TM cannot even be put back: the store lets go of it, and the journal
// stays to restore it at the next Open.
TEST_F(WriteFailureTest, ARollbackThatFailsIsFinishedByTheNextOpen) {
  FileTm storeTm(&env_);
  TmStore& store = storeTm.store();
  OpenAgain(store);
  ::AddSequence(store, kSaved, kSaved + 2000);  // records reach the file
  env_.FailEvery(FaultInjectionEnv::Operation::kWrite, "test.vrx");
  EXPECT_FALSE(store.SaveIndex());
  EXPECT_FALSE(store.IsOpen());
  env_.Reset();
  EXPECT_TRUE(FileExists(Env::Default(), JournalFileOf(path_)));
  ASSERT_EQ(store.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  ExpectSequence(store, kSaved);
  store.Close();
  ExpectTmHolds(kSaved);
}

TEST_F(WriteFailureTest, AFileSystemWithoutLocksIsSaidSo) {
  env_.RefuseLock(LockSlot::kWriter,
                  Status::Error(Status::Code::kLocksUnsupported, "No locks available"));
  env_.RefuseLock(LockSlot::kState,
                  Status::Error(Status::Code::kLocksUnsupported, "No locks available"));
  FileTm storeTm(&env_);
  TmStore& store = storeTm.store();
  EXPECT_EQ(store.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kCannotLock);
  EXPECT_EQ(store.LastFailure().status.message(), "No locks available");
  EXPECT_EQ(store.Open(dir_.File("new.vrx").c_str(), false, "EN-US", "FR-FR",
                       "windows-1252"),
            OpenResult::kCannotLock);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("new.vrx")));
  // Reading needs no lock to be safe from itself.
  ASSERT_EQ(store.Open(path_.c_str(), true, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  EXPECT_EQ(store.EntryCount(), kSaved);
}

// The state lock is held by another for longer than a save or a load can
// take: the wait ends, and the TM is reported in use.
TEST_F(WriteFailureTest, TheWaitForTheStateLockIsBounded) {
  env_.RefuseLock(LockSlot::kState, Status::Error(Status::Code::kBusy, "busy"));
  for (bool readOnly : {true, false}) {
    FileTm storeTm(&env_);
    TmStore& store = storeTm.store();
    const int before = env_.pauses();
    // Said as it is: the TM was busy, not in another writer's hands.
    EXPECT_EQ(store.Open(path_.c_str(), readOnly, nullptr, nullptr, nullptr),
              OpenResult::kBusy);
    EXPECT_EQ(env_.pauses() - before, 1000);
  }
}

}  // namespace
