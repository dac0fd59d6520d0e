// A process killed at any step of a change, and the power cut afterwards
// (before or after the next program opened the TM and repaired it): what
// the disk kept must still be the TM at one save or the other. A repair
// that deletes the journal must first make durable whatever the journal
// guarded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/test_peers.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/tm_fixture.h"

namespace {

constexpr int kSaved = 40;

using Entries = std::vector<TmEntry>;

Entries EntriesOf(TranslationMemory& tm) {
  Entries entries;
  for (auto it = tm.NewIterator(); it->Valid(); it->Next()) entries.push_back(it->entry());
  return entries;
}

struct Change {
  const char* name;
  std::function<void(FileTm&)> make;  // ends with the commit
};

class PowerCutTest : public TmFixture {
 protected:
  void SetUp() override {
    TmFixture::SetUp();
    ::AddSequence(store_, 0, kSaved);
    ASSERT_TRUE(store_.SaveIndex());
    before_ = EntriesOf(tm_);
    store_.Close();
    saved_ = ReadBytes(path_);
  }

  void OpenThroughEnv(FileTm& tm) {
    TmOpenOptions options;
    options.writable = true;
    ASSERT_EQ(tm.Open(path_, options), OpenResult::kOpened);
  }

  // The TM's entries after `change`, made without a fault, and the number
  // of changing calls it takes.
  int Rehearse(const Change& change) {
    WriteBytes(path_, saved_);
    FileTm tm(&env_);
    OpenThroughEnv(tm);
    const int before = env_.operations();
    change.make(tm);
    after_ = EntriesOf(tm);
    return env_.operations() - before;
  }

  // Kills the change at its n-th call; then, when `repaired`, a program
  // opens the TM (and repairs it) and is killed in turn; then the power
  // goes. The TM must open as one save or the other.
  void CutAt(const Change& change, int n, bool repaired) {
    env_.DropUnsyncedFileData();  // forget the last round
    WriteBytes(path_, saved_);
    {
      FileTm tm(&env_);
      OpenThroughEnv(tm);
      env_.CrashAtOperation(n);
      change.make(tm);
      env_.CrashAtOperation(0);
      TmEngineTestPeer::AbandonLikeAKilledProcess(tm.store());
    }
    if (repaired) {
      FileTm tm(&env_);
      OpenThroughEnv(tm);
      TmEngineTestPeer::AbandonLikeAKilledProcess(tm.store());
    }
    env_.DropUnsyncedFileData();
    FileTm tm;
    TmOpenOptions options;
    options.writable = true;
    ASSERT_EQ(tm.Open(path_, options), OpenResult::kOpened);
    const Entries entries = EntriesOf(tm);
    EXPECT_TRUE(entries == before_ || entries == after_)
        << entries.size() << " entries: neither save";
  }

  Bytes saved_;
  Entries before_;
  Entries after_;
  FaultInjectionEnv env_;
};

TEST_F(PowerCutTest, AKillAtAnyStepOfAChangeAndThenAPowerCutLeaveOneSaveOrTheOther) {
  const Change kChanges[] = {
      {"adds", [](FileTm& tm) {
         for (int i = kSaved; i < kSaved + 30; ++i) {
           tm.Add(TmEntry{SourceOf(i), TargetOf(i), "", "", -1, -1, -1, -1});
         }
         tm.Commit();
       }},
      {"an edit and a delete", [](FileTm& tm) {
         auto it = tm.NewIterator();
         const EntryId first = it->id();
         it->Next();
         const EntryId second = it->id();
         it.reset();
         tm.Update(first, TmEntry{"Edited entry", "Entrée corrigée", "", "", -1, -1, -1, -1});
         tm.Delete(second);
         tm.Commit();
       }},
      {"deletes and the compaction they bring", [](FileTm& tm) {
         std::vector<EntryId> ids;
         for (auto it = tm.NewIterator(); it->Valid(); it->Next()) ids.push_back(it->id());
         for (size_t i = 0; i + 5 < ids.size(); ++i) tm.Delete(ids[i]);
         tm.Commit();
         tm.Compact();
       }},
  };
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    const int operations = Rehearse(change);
    ASSERT_GT(operations, 5);
    for (int n = 1; n <= operations; ++n) {
      for (bool repaired : {false, true}) {
        SCOPED_TRACE("killed at call " + std::to_string(n) +
                     (repaired ? ", repaired, then the power cut" : ", then the power cut"));
        CutAt(change, n, repaired);
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
