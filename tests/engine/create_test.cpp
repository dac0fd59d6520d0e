// Making a new TM, over an old one or where none is: everything is checked
// before anything changes, the new TM takes its name in one step, and no
// failure, crash or other program at the same moment leaves a part of a TM
// or loses the old one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/entry_sequence.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/tm_fixture.h"

namespace {

class CreateTest : public TmFixture {
 protected:
  void SetUp() override {
    TmFixture::SetUp();
    ::AddSequence(store_, 0, 3);
    ASSERT_TRUE(store_.SaveIndex());
    store_.Close();
    saved_ = ReadBytes(path_);
  }

  // The files in the test's folder: the TM and nothing left beside it.
  size_t FilesInFolder() {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(dir_.File("")))) {
      (void)entry;
      ++files;
    }
    return files;
  }

  Bytes saved_;
};

TEST_F(CreateTest, ReplacesATmOnlyWhenAsked) {
  EXPECT_EQ(store_.Create(path_.c_str(), "DE-DE", "FR-FR", "windows-1252", false),
            OpenResult::kExists);
  EXPECT_EQ(ReadBytes(path_), saved_);
  ASSERT_EQ(store_.Create(path_.c_str(), "DE-DE", "FR-FR", "windows-1252", true),
            OpenResult::kOpened);
  EXPECT_EQ(store_.EntryCount(), 0);
  EXPECT_EQ(ReadBytes(path_).size(), 82u);
  EXPECT_EQ(FilesInFolder(), 1u);
  ASSERT_EQ(store_.AddEntry("Open", "Ouvrir", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  ASSERT_TRUE(store_.SaveIndex());
  Reopen();
  EXPECT_EQ(store_.SourceLocale(), "DE-DE");
  EXPECT_EQ(store_.EntryCount(), 1);
}

// Where the file system takes no locks, or another program writes to the
// TM, nothing is replaced: the old TM stays byte for byte.
TEST_F(CreateTest, NothingIsReplacedThatCannotBe) {
  FaultInjectionEnv env;
  env.RefuseLock(LockSlot::kWriter,
                 Status::Error(Status::Code::kLocksUnsupported, "Function not implemented"));
  TmStore lockless(&env);
  EXPECT_EQ(lockless.Create(path_.c_str(), "DE-DE", "FR-FR", nullptr, true),
            OpenResult::kCannotLock);
  EXPECT_EQ(ReadBytes(path_), saved_);

  TmStore writer;
  ASSERT_EQ(writer.Open(path_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  TmStore other;
  EXPECT_EQ(other.Create(path_.c_str(), "DE-DE", "FR-FR", nullptr, true), OpenResult::kInUse);
  writer.Close();
  EXPECT_EQ(ReadBytes(path_), saved_);
  EXPECT_EQ(FilesInFolder(), 1u);
}

// Two programs replace the TM at the same moment: one succeeds, the other
// is told the TM is in use; never do both say they made the TM that only
// one of them made.
TEST_F(CreateTest, OfTwoReplacingAtOnceOneSucceeds) {
  class RacingEnv : public EnvWrapper {
   public:
    explicit RacingEnv(const std::string& path) : EnvWrapper(Env::Default()), path_(path) {}
    Status RenameFile(const std::string& from, const std::string& to, bool replace) override {
      if (!raced_) {
        raced_ = true;
        TmStore second;
        secondResult = second.Create(path_.c_str(), "IT-IT", "FR-FR", nullptr, true);
      }
      return target()->RenameFile(from, to, replace);
    }
    OpenResult secondResult = OpenResult::kOpened;

   private:
    std::string path_;
    bool raced_ = false;
  } racing(path_);
  TmStore first(&racing);
  EXPECT_EQ(first.Create(path_.c_str(), "DE-DE", "FR-FR", nullptr, true), OpenResult::kOpened);
  EXPECT_EQ(racing.secondResult, OpenResult::kInUse);
  first.Close();
  Reopen();
  EXPECT_EQ(store_.SourceLocale(), "DE-DE");
}

// Whatever step of making a new TM fails (a crash stops at the same
// points), the path holds the old TM, or the whole new one, and nothing is
// left beside it; a New where nothing was leaves nothing, so that the
// next New is not refused.
TEST_F(CreateTest, EveryFailedStepLeavesTheOldTmOrTheNewOne) {
  int operations = 0;
  {
    FaultInjectionEnv counting;
    TmStore store(&counting);
    ASSERT_EQ(store.Create(path_.c_str(), "DE-DE", "FR-FR", nullptr, true),
              OpenResult::kOpened);
    operations = counting.operations();
  }
  ASSERT_GT(operations, 3);
  const Bytes made = ReadBytes(path_);
  for (const bool replacing : {true, false}) {
    for (int n = 1; n <= operations; ++n) {
      SCOPED_TRACE("operation " + std::to_string(n) + (replacing ? " replacing" : " new"));
      WriteBytes(path_, saved_);
      if (!replacing) std::filesystem::remove(PathOf(path_));
      FaultInjectionEnv env;
      env.FailOperation(n, FaultInjectionEnv::IoError());
      TmStore store(&env);
      const OpenResult result = store.Create(path_.c_str(), "DE-DE", "FR-FR", nullptr, true);
      store.Close();
      if (result == OpenResult::kOpened) {
        EXPECT_EQ(ReadBytes(path_), made);
      } else if (replacing) {
        EXPECT_EQ(ReadBytes(path_), saved_);
      } else {
        EXPECT_FALSE(FileExists(Env::Default(), path_));
      }
      EXPECT_EQ(FilesInFolder(), FileExists(Env::Default(), path_) ? 1u : 0u);
    }
  }
}

}  // namespace
