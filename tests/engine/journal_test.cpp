// The rollback journal belongs to one TM: it is found by every name of the
// TM, applied only to the TM it was written for, made safely, and never
// mistaken for (or made from) a file that is not ours.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <string>

#include "engine/test_peers.h"
#include "tests/child_process.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/tm_fixture.h"

namespace {

class JournalTest : public TmFixture {
 protected:
  // A writer in another process adds entries `from` to `to` to the TM at
  // `path` (any name of it) and dies before it saves, leaving a journal.
  // (On Windows, which cannot fork, the writer is this process, and its
  // death is played by closing its files without a rollback.)
  void CrashWhileAdding(const std::string& path, int from, int to) {
#ifdef _WIN32
    TmStore store;
    ASSERT_EQ(store.Open(path.c_str(), false, nullptr, nullptr, nullptr),
              OpenResult::kOpened);
    for (int i = from; i < to; ++i) {
      store.AddEntry(SourceOf(i).c_str(), TargetOf(i).c_str(), "", "", -1, -1, -1, -1);
    }
    TmEngineTestPeer::AbandonLikeAKilledProcess(store);
#else
    WaitFor(StartChild([&] {
      TmStore store;
      if (store.Open(path.c_str(), false, nullptr, nullptr, nullptr) !=
          OpenResult::kOpened) {
        _exit(3);
      }
      for (int i = from; i < to; ++i) {
        store.AddEntry(SourceOf(i).c_str(), TargetOf(i).c_str(), "", "", -1, -1,
                       -1, -1);
      }
      raise(SIGKILL);
    }));
#endif
  }

  // A saved TM of `count` entries of the sequence, as a backup copy of it.
  Bytes SavedTm(int count, const std::string& name) {
    const std::string path = dir_.File(name);
    TmStore store;
    EXPECT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"),
              OpenResult::kOpened);
    ::AddSequence(store, 0, count);
    EXPECT_TRUE(store.SaveIndex());
    store.Close();
    return ReadBytes(path);
  }

  bool JournalThere(const std::string& tm) {
    return FileExists(Env::Default(), JournalFileOf(tm));
  }
};

// A colleague's copy (another TM) put where a crashed TM was: its journal
// must not "roll back" the copy, which would cut it to pieces.
TEST_F(JournalTest, AJournalIsNotAppliedToAnotherTm) {
  store_.Close();
  WriteBytes(path_, SavedTm(3, "small.vrx"));
  CrashWhileAdding(path_, 3, 3000);
  const std::string journal = JournalFileOf(path_);
  ASSERT_TRUE(JournalThere(path_));
  const Bytes journalBytes = ReadBytes(journal);

  TmStore colleague;
  ASSERT_EQ(colleague.Open(dir_.File("other.vrx").c_str(), false, "DE-DE",
                           "FR-FR", "windows-1252"),
            OpenResult::kOpened);
  colleague.AddEntry("Ein ganz anderer Satz", "Une autre phrase", "", "", -1, -1,
                     -1, -1);
  ASSERT_TRUE(colleague.SaveIndex());
  colleague.Close();
  const Bytes copy = ReadBytes(dir_.File("other.vrx"));
  WriteBytes(path_, copy);

  for (bool readOnly : {true, false}) {
    TmStore store;
    EXPECT_EQ(store.Open(path_.c_str(), readOnly, nullptr, nullptr, nullptr),
              OpenResult::kJournalNotOurs);
    EXPECT_EQ(store.LastFailure().path, journal);
  }
  EXPECT_EQ(ReadBytes(path_), copy) << "the TM must stay as it was";
  EXPECT_EQ(ReadBytes(journal), journalBytes) << "the journal must stay as it was";
}

// The same TM restored from a backup taken before or after the crashed
// change: an older copy cannot have come from the change and is left
// alone; a newer one is the change saved, and the stale journal goes.
TEST_F(JournalTest, ACopyOfTheSameTmFromBeforeOrAfterTheChange) {
  store_.Close();
  const Bytes three = SavedTm(3, "three.vrx");
  const Bytes older = SavedTm(2, "two.vrx");
  const Bytes newer = SavedTm(8, "eight.vrx");

  WriteBytes(path_, three);
  CrashWhileAdding(path_, 3, 3000);
  WriteBytes(path_, older);
  EXPECT_EQ(store_.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kJournalNotOurs);
  EXPECT_EQ(ReadBytes(path_), older);
  EXPECT_TRUE(JournalThere(path_));

  WriteBytes(path_, newer);
  ASSERT_EQ(store_.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  EXPECT_FALSE(JournalThere(path_));
  ExpectSequence(store_, 8);
  store_.Close();
  EXPECT_EQ(ReadBytes(path_), newer);
}

#ifndef _WIN32  // symbolic links need a privilege on Windows
// One TM, one journal and one lock, whatever name it is reached by.
TEST_F(JournalTest, ATmReachedThroughASymbolicLink) {
  store_.Close();
  std::filesystem::create_directory(dir_.File("real"));
  const std::string real = dir_.File("real/t.vrx");
  const std::string link = dir_.File("link.vrx");
  WriteBytes(real, SavedTm(3, "three.vrx"));
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);

  CrashWhileAdding(link, 3, 3000);
  EXPECT_TRUE(FileExists(Env::Default(), real + "-journal"));
  EXPECT_FALSE(FileExists(Env::Default(), link + "-journal"));
  // Through the real name the TM opens as last saved...
  ASSERT_EQ(store_.Open(real.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  ExpectSequence(store_, 3);
  // ...and its writer keeps a writer through the link away.
  TmStore second;
  EXPECT_EQ(second.Open(link.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kInUse);
  ::AddSequence(store_, 3, 5);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  // Work saved through one name is never rolled back through the other.
  ASSERT_EQ(second.Open(link.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kOpened);
  ExpectSequence(second, 5);
}
#endif

// A journal could only be found by one of the names of a hard-linked file,
// so no writer writes to one; reading it is safe.
TEST_F(JournalTest, AHardLinkedTmIsNotWrittenTo) {
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const std::string other = dir_.File("other-name.vrx");
  std::filesystem::create_hard_link(PathOf(path_), PathOf(other));
  for (const std::string& name : {path_, other}) {
    TmStore store;
    EXPECT_EQ(store.Open(name.c_str(), false, nullptr, nullptr, nullptr),
              OpenResult::kHardLinked);
    EXPECT_EQ(store.Open(name.c_str(), true, nullptr, nullptr, nullptr),
              OpenResult::kOpened);
  }
}

// Whatever stands at the journal's path that cannot be read as a journal
// is reported by name, never waited on, never deleted, and keeps the TM
// from opening (it might be the only copy of its last save).
TEST_F(JournalTest, WhatCannotBeReadAtTheJournalPathIsReported) {
  ::AddSequence(store_, 0, 2);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const Bytes tm = ReadBytes(path_);
  const std::string journal = JournalFileOf(path_);
  const std::string target = dir_.File("target.txt");
  WriteBytes(target, ToBytes("someone's notes\n"));

  struct Case {
    const char* name;
    std::function<void()> plant;
    OpenResult result;
  } cases[] = {
      {"a folder", [&] { std::filesystem::create_directory(PathOf(journal)); },
       OpenResult::kJournalUnreadable},
#ifndef _WIN32
      {"a FIFO", [&] { mkfifo(journal.c_str(), 0644); },
       OpenResult::kJournalUnreadable},
      {"a symbolic link", [&] { symlink(target.c_str(), journal.c_str()); },
       OpenResult::kJournalUnreadable},
#endif
      {"a text file", [&] { WriteBytes(journal, ToBytes("notes\n")); },
       OpenResult::kJournalNotOurs},
      {"an older journal format", [&] { WriteBytes(journal, ToBytes("TvJrnl01....")); },
       OpenResult::kJournalNotOurs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    FileInfo before;
    ASSERT_TRUE(Env::Default()->Stat(journal, false, &before).ok());
    for (bool readOnly : {true, false}) {
      TmStore store;
      EXPECT_EQ(store.Open(path_.c_str(), readOnly, nullptr, nullptr, nullptr),
                c.result);
      EXPECT_EQ(store.LastFailure().path, journal);
      if (c.result == OpenResult::kJournalUnreadable) {
        EXPECT_FALSE(store.LastFailure().status.message().empty());
      }
    }
    FileInfo after;
    ASSERT_TRUE(Env::Default()->Stat(journal, false, &after).ok()) << "deleted";
    EXPECT_EQ(after.regular, before.regular);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(ReadBytes(path_), tm);
    std::filesystem::remove(PathOf(journal));
  }
  EXPECT_EQ(ReadBytes(target), ToBytes("someone's notes\n"));
}

#ifndef _WIN32  // permissions and links of POSIX
TEST_F(JournalTest, AJournalThatMayNotBeReadIsReported) {
  ::AddSequence(store_, 0, 2);
  ASSERT_TRUE(store_.SaveIndex());
  ::AddSequence(store_, 2, 3);  // a journal, as a crash would leave it
  const std::string journal = JournalFileOf(path_);
  const Bytes journalBytes = ReadBytes(journal);
  const std::string path = path_;
  chmod(journal.c_str(), 0);
  EXPECT_TRUE(AsNobody(dir_.File(""), [&] {
    TmStore store;
    return store.Open(path.c_str(), true, nullptr, nullptr, nullptr) ==
               OpenResult::kJournalUnreadable &&
           store.LastFailure().status.code() == Status::Code::kNoPermission;
  }));
  chmod(journal.c_str(), 0644);
  EXPECT_EQ(ReadBytes(journal), journalBytes);
}

// A link planted at the journal's path while a writer has the TM open must
// not make the writer write through it.
TEST_F(JournalTest, ALinkPlantedAtTheJournalPathIsNotWrittenThrough) {
  ASSERT_TRUE(store_.SaveIndex());
  const std::string victim = dir_.File("victim.txt");
  WriteBytes(victim, ToBytes("precious\n"));
  const std::string journal = JournalFileOf(path_);
  for (const std::string& target : {victim, dir_.File("not-there-yet")}) {
    ASSERT_EQ(symlink(target.c_str(), journal.c_str()), 0);
    EXPECT_EQ(Add("Open the file", "Ouvrir"), AddOutcome::kError);
    EXPECT_EQ(store_.LastFailure().cause, TmFailure::Cause::kJournal);
    EXPECT_EQ(store_.LastFailure().path, journal);
    EXPECT_EQ(store_.EntryCount(), 0);
    std::filesystem::remove(journal);
  }
  EXPECT_EQ(ReadBytes(victim), ToBytes("precious\n"));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("not-there-yet")));
}

// The journal holds the TM's key words: it is as private as the TM.
TEST_F(JournalTest, TheJournalHasTheTmsPermissions) {
  ASSERT_TRUE(store_.SaveIndex());
  for (mode_t mode : {0600, 0640, 0664}) {
    store_.Close();
    chmod(path_.c_str(), mode);
    Reopen();
    ASSERT_EQ(Add("Open the file " + Letters(mode), "Ouvrir"), AddOutcome::kAdded);
    struct stat journal;
    ASSERT_EQ(stat(JournalFileOf(path_).c_str(), &journal), 0);
    EXPECT_EQ(journal.st_mode & 0777, mode);
    ASSERT_TRUE(store_.SaveIndex());
  }
}

// Open creates a TM only where nothing is, and never cuts a file short.
TEST_F(JournalTest, OpenNeverTruncatesAFile) {
  ::AddSequence(store_, 0, 2);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const Bytes tm = ReadBytes(path_);
  const std::string path = path_;
  chmod(path.c_str(), 0200);  // may be written, not read
  EXPECT_TRUE(AsNobody(dir_.File(""), [&] {
    TmStore store;
    return store.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252") ==
               OpenResult::kNoPermission &&
           store.Create(path.c_str(), "EN-US", "FR-FR", "windows-1252", false) ==
               OpenResult::kExists;
  }));
  chmod(path_.c_str(), 0644);
  EXPECT_EQ(ReadBytes(path_), tm);
}
#endif

// Another program creates the file at the moment this one does: the file
// it made is never emptied nor replaced, and the new TM is not left
// anywhere.
TEST_F(JournalTest, AFileCreatedAtTheSameMomentIsNotTruncated) {
  class RacingEnv : public EnvWrapper {
   public:
    RacingEnv() : EnvWrapper(Env::Default()) {}
    Status RenameFile(const std::string& from, const std::string& to,
                      bool replace) override {
      WriteBytes(to, ToBytes("made by the other program"));
      return target()->RenameFile(from, to, replace);
    }
  } racing;
  const std::string path = dir_.File("new.vrx");
  TmStore store(&racing);
  EXPECT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"),
            OpenResult::kExists);
  EXPECT_EQ(ReadBytes(path), ToBytes("made by the other program"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf(dir_.File(""))),
                          std::filesystem::directory_iterator()),
            1 + static_cast<long>(FileExists(Env::Default(), path_)) +
                static_cast<long>(FileExists(Env::Default(), JournalFileOf(path_))))
      << "only the other program's file is new";
}

// A journal that was completed and then damaged (a bit flipped, its end
// cut) may be what a TM needs: it is never deleted but set aside, each
// under a name of its own, and a TM that is whole without it opens.
TEST_F(JournalTest, DamagedJournalsAreSetAsideNeverDeleted) {
  ::AddSequence(store_, 0, 5);
  ASSERT_TRUE(store_.SaveIndex());
  ::AddSequence(store_, 5, 6);
  const std::string journalPath = JournalFileOf(path_);
  const Bytes journal = ReadBytes(journalPath);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const Bytes saved = ReadBytes(path_);

  Bytes flipped = journal;
  flipped.at(50) ^= 1;  // a byte of the saved header
  const Bytes cut(journal.begin(), journal.end() - 1);
  WriteBytes(journalPath, flipped);
  Reopen();
  EXPECT_EQ(store_.SetAsideJournal(), journalPath + ".damaged");
  ExpectSequence(store_, 6);
  store_.Close();
  WriteBytes(journalPath, cut);
  TmStore reader;  // a reader leaves it where it is
  ASSERT_EQ(reader.Open(path_.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_TRUE(FileExists(Env::Default(), journalPath));
  reader.Close();
  Reopen();
  EXPECT_EQ(store_.SetAsideJournal(), journalPath + ".damaged-2");
  EXPECT_FALSE(FileExists(Env::Default(), journalPath));
  store_.Close();
  EXPECT_EQ(ReadBytes(path_), saved);
  EXPECT_EQ(ReadBytes(journalPath + ".damaged"), flipped);
  EXPECT_EQ(ReadBytes(journalPath + ".damaged-2"), cut);
}

// A TM that needs its damaged journal is not opened without it, nor given
// up: the journal is kept aside, the message says where, and the user may
// roll the TM back with it knowingly.
TEST_F(JournalTest, ATmThatNeedsItsDamagedJournalCanBeRolledBackWithIt) {
  ::AddSequence(store_, 0, 3);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  const Bytes saved = ReadBytes(path_);
  {
    TmStore writer;
    ASSERT_EQ(writer.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
              OpenResult::kOpened);
    ::AddSequence(writer, 3, 3000);  // written over the old index
    TmEngineTestPeer::AbandonLikeAKilledProcess(writer);
  }
  const std::string journalPath = JournalFileOf(path_);
  Bytes journal = ReadBytes(journalPath);
  // One bit of a key word in the saved index: head (40) + header (82) +
  // the first record's offset (4).
  journal.at(40 + 82 + 4) ^= 1;
  WriteBytes(journalPath, journal);

  EXPECT_EQ(store_.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kJournalDamaged);
  EXPECT_EQ(store_.LastFailure().path, journalPath + ".damaged");
  EXPECT_EQ(ReadBytes(journalPath + ".damaged"), journal);
  EXPECT_FALSE(FileExists(Env::Default(), journalPath));
  EXPECT_EQ(store_.Open(path_.c_str(), false, nullptr, nullptr, nullptr),
            OpenResult::kDamaged);

  ASSERT_EQ(store_.RollBackWithJournal(path_.c_str(), (journalPath + ".damaged").c_str()),
            OpenResult::kOpened);
  ExpectSequence(store_, 3);
  store_.Close();
  const Bytes now = ReadBytes(path_);
  ASSERT_EQ(now.size(), saved.size());
  size_t differing = 0;
  for (size_t i = 0; i < now.size(); ++i) differing += now[i] != saved[i] ? 1 : 0;
  EXPECT_EQ(differing, 1u) << "all but the damaged byte is back";
}

}  // namespace
