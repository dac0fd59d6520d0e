// Correcting a TM through its interface: deleting and editing entries,
// taking changes back, and compacting the file, with the format every
// version of the program reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/byte_order.h"
#include "engine/tm_format.h"
#include "tests/engine/entry_maker.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/tm_fixture.h"

namespace {

std::vector<std::string> Targets(TranslationMemory& tm) {
  std::vector<std::string> targets;
  auto it = tm.NewIterator();
  for (; it->Valid(); it->Next()) targets.push_back(it->entry().target);
  EXPECT_TRUE(it->status().ok());
  return targets;
}

class EditEntryTest : public TmFixture {
 protected:
  EntryId AddOne(const std::string& source, const std::string& target) {
    EntryId id;
    EXPECT_EQ(tm_.Add(MakeEntry(source, target), &id), AddOutcome::kAdded) << source;
    return id;
  }

  // The TM as every version of the program reads it: the header's count,
  // and the key index from its offset to the end of the file.
  void ExpectFileHolds(int32_t entries) {
    const Bytes bytes = ReadBytes(path_);
    ASSERT_GE(bytes.size(), kTmHeaderSize);
    EXPECT_EQ(DecodeI32(bytes.data() + 70), entries);
    const uint32_t indexOffset = DecodeU32(bytes.data() + 74);
    const uint32_t indexSize = DecodeU32(bytes.data() + 78);
    EXPECT_EQ(static_cast<uint64_t>(indexOffset) + indexSize, bytes.size());
    int32_t records = 0;
    for (uint32_t p = indexOffset; p < bytes.size(); ++records) {
      p += 4;
      while (p + 1 < bytes.size() && !(bytes[p] == 0 && bytes[p + 1] == 0)) ++p;
      p += 2;
    }
    EXPECT_EQ(records, entries);
  }

  void ReopenAll() {
    tm_.Close();
    TmOpenOptions options;
    options.writable = true;
    ASSERT_EQ(tm_.Open(path_, options), OpenResult::kOpened);
  }
};

TEST_F(EditEntryTest, ADeletedEntryLeavesEveryView) {
  AddOne("Open the file", "Ouvrir le fichier");
  const EntryId save = AddOne("Save the file", "Enregistrer le fichier");
  AddOne("Close the file", "Fermer le fichier");
  ASSERT_TRUE(tm_.Commit());

  ASSERT_EQ(tm_.Delete(save), ChangeOutcome::kDone);
  EXPECT_EQ(tm_.EntryCount(), 2);
  TmEntry entry;
  EXPECT_FALSE(tm_.Get(save, &entry));
  EXPECT_EQ(tm_.Delete(save), ChangeOutcome::kNotFound);
  EXPECT_TRUE(tm_.Query("Save the file", QueryOptions{75, false}).empty());
  EXPECT_EQ(Targets(tm_), (std::vector<std::string>{"Ouvrir le fichier", "Fermer le fichier"}));
  // Gone from the duplicate test too: it may be added again.
  EXPECT_EQ(tm_.Add(MakeEntry("Save the file", "Enregistrer le fichier")), AddOutcome::kAdded);
  ASSERT_TRUE(tm_.Commit());
  ExpectFileHolds(3);

  ReopenAll();
  EXPECT_EQ(Targets(tm_), (std::vector<std::string>{"Ouvrir le fichier", "Fermer le fichier",
                                                    "Enregistrer le fichier"}));
}

TEST_F(EditEntryTest, AnEditedEntryIsWrittenAnewAtTheEnd) {
  const EntryId open = AddOne("Open the file", "Ouvrir fichier");
  AddOne("Save the file", "Enregistrer le fichier");
  ASSERT_TRUE(tm_.Commit());

  EntryId edited;
  ASSERT_EQ(tm_.Update(open, MakeEntry("Open the file", "Ouvrir le fichier", "", "ID_OPEN"), &edited),
            ChangeOutcome::kDone);
  EXPECT_NE(edited, open);
  TmEntry entry;
  EXPECT_FALSE(tm_.Get(open, &entry));
  ASSERT_TRUE(tm_.Get(edited, &entry));
  EXPECT_EQ(entry.id, "ID_OPEN");
  EXPECT_EQ(Targets(tm_),
            (std::vector<std::string>{"Enregistrer le fichier", "Ouvrir le fichier"}));
  const std::vector<TmHit> hits = tm_.Query("Open the file", QueryOptions{75, false});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].id, edited);
  ASSERT_TRUE(tm_.Commit());
  ExpectFileHolds(2);
  ReopenAll();
  EXPECT_EQ(Targets(tm_),
            (std::vector<std::string>{"Enregistrer le fichier", "Ouvrir le fichier"}));
}

TEST_F(EditEntryTest, AnEditIsRefusedAsAnAddWouldBe) {
  const EntryId open = AddOne("Open the file", "Ouvrir le fichier");
  AddOne("Save the file", "Enregistrer le fichier");
  const struct {
    TmEntry entry;
    ChangeOutcome outcome;
  } cases[] = {
      {MakeEntry("Save the file", "Enregistrer le fichier"), ChangeOutcome::kDuplicate},
      {MakeEntry("2009", "2009"), ChangeOutcome::kEmpty},
      {MakeEntry(std::string(5121, 'a'), "x"), ChangeOutcome::kError},
      // Its own texts again, with another ID: no duplicate of itself.
      {MakeEntry("Open the file", "Ouvrir le fichier", "", "ID_OPEN"), ChangeOutcome::kDone},
  };
  EntryId id = open;
  for (const auto& c : cases) {
    EntryId updated;
    EXPECT_EQ(tm_.Update(id, c.entry, &updated), c.outcome) << c.entry.source.substr(0, 20);
    if (c.outcome == ChangeOutcome::kDone) id = updated;
  }
  EXPECT_EQ(tm_.Update(open, MakeEntry("Print", "Imprimer")), ChangeOutcome::kNotFound);
  EXPECT_EQ(tm_.Update(EntryId(12345), MakeEntry("Print", "Imprimer")), ChangeOutcome::kNotFound);
  EXPECT_EQ(tm_.EntryCount(), 2);
}

TEST_F(EditEntryTest, RollbackTakesBackEditsAndDeletes) {
  const EntryId open = AddOne("Open the file", "Ouvrir le fichier");
  const EntryId save = AddOne("Save the file", "Enregistrer le fichier");
  ASSERT_TRUE(tm_.Commit());
  const Bytes committed = ReadBytes(path_);

  ASSERT_EQ(tm_.Update(open, MakeEntry("Open the file", "Ouvrir")), ChangeOutcome::kDone);
  ASSERT_EQ(tm_.Delete(save), ChangeOutcome::kDone);
  AddOne("Print", "Imprimer");
  EXPECT_TRUE(tm_.HasUncommittedChanges());
  ASSERT_TRUE(tm_.Rollback());
  EXPECT_EQ(Targets(tm_),
            (std::vector<std::string>{"Ouvrir le fichier", "Enregistrer le fichier"}));
  TmEntry entry;
  EXPECT_TRUE(tm_.Get(open, &entry));
  EXPECT_TRUE(tm_.Get(save, &entry));
  EXPECT_EQ(tm_.Query("Save the file", QueryOptions{100, false}).size(), 1u);
  tm_.Close();
  EXPECT_EQ(ReadBytes(path_), committed);
}

// A compaction leaves the entries as they are, in their order, in a file
// without the dead bytes; IDs given before it still name their entries
// for the FileTm that compacted, and are refused by any other.
TEST_F(EditEntryTest, ACompactionKeepsEveryEntryAndDropsTheDeadBytes) {
  std::vector<EntryId> ids;
  for (int i = 0; i < 20; ++i) {
    ids.push_back(AddOne("Entry number " + std::string(1, 'a' + i), std::string(200, 'x')));
  }
  ASSERT_TRUE(tm_.Commit());
  for (int i = 0; i < 20; i += 2) ASSERT_EQ(tm_.Delete(ids[i]), ChangeOutcome::kDone);
  ASSERT_TRUE(tm_.Commit());
  const std::vector<std::string> before = Targets(tm_);
  const size_t sizeBefore = ReadBytes(path_).size();
  EXPECT_GT(tm_.store().DeadBytes(), 2000u);

  ASSERT_TRUE(tm_.Compact());
  EXPECT_EQ(Targets(tm_), before);
  EXPECT_EQ(tm_.store().DeadBytes(), 0u);
  EXPECT_LT(ReadBytes(path_).size(), sizeBefore - 2000);
  ExpectFileHolds(10);
  TmEntry entry;
  ASSERT_TRUE(tm_.Get(ids[1], &entry));
  EXPECT_EQ(entry.source, "Entry number b");
  EXPECT_FALSE(tm_.Get(ids[0], &entry));
  EXPECT_EQ(tm_.Update(ids[3], MakeEntry("Entry number d", "edited")), ChangeOutcome::kDone);
  ASSERT_TRUE(tm_.Commit());

  ReopenAll();
  EXPECT_FALSE(tm_.Get(ids[1], &entry)) << "an ID from before the compaction";
  auto it = tm_.NewIterator();
  ASSERT_TRUE(it->Valid());
  ASSERT_TRUE(tm_.Get(it->id(), &entry));
  EXPECT_EQ(entry.source, "Entry number b");
}

// When more of the file is dead than alive, a commit compacts it.
TEST_F(EditEntryTest, ACommitCompactsWhenTheDeadOutweighTheLive) {
  std::vector<EntryId> ids;
  for (int i = 0; i < 400; ++i) {
    ids.push_back(AddOne("Entry " + std::to_string(i) + " " + std::string(1, 'a' + i % 26) +
                             std::string(1 + i / 26, 'q'),
                         std::string(300, 'x')));
  }
  ASSERT_TRUE(tm_.Commit());
  const size_t full = ReadBytes(path_).size();
  for (int i = 0; i < 150; ++i) ASSERT_EQ(tm_.Delete(ids[i]), ChangeOutcome::kDone);
  ASSERT_TRUE(tm_.Commit());
  EXPECT_EQ(tm_.store().Compactions(), 0u) << "fewer dead bytes than live ones";
  for (int i = 150; i < 250; ++i) ASSERT_EQ(tm_.Delete(ids[i]), ChangeOutcome::kDone);
  ASSERT_TRUE(tm_.Commit());
  EXPECT_EQ(tm_.store().Compactions(), 1u);
  EXPECT_LT(ReadBytes(path_).size(), full / 2);
  EXPECT_EQ(tm_.EntryCount(), 150);
  TmEntry entry;
  EXPECT_TRUE(tm_.Get(ids[399], &entry));
}

// A save that only deletes writes a shorter index and cuts the file: every
// step of it that fails leaves the TM at its last save, and a save whose
// journal could not be deleted is still known as saved.
TEST_F(EditEntryTest, EveryFailedStepOfADeleteLeavesTheLastSave) {
  std::vector<EntryId> ids;
  for (int i = 0; i < 30; ++i) {
    ids.push_back(AddOne("Entry " + std::string(1, 'a' + i % 26) + std::string(1 + i / 26, 'z'),
                         "x"));
  }
  ASSERT_TRUE(tm_.Commit());
  tm_.Close();
  const Bytes saved = ReadBytes(path_);
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n));
    WriteBytes(path_, saved);
    FaultInjectionEnv env;
    FileTm tm(&env);
    TmOpenOptions options;
    options.writable = true;
    ASSERT_EQ(tm.Open(path_, options), OpenResult::kOpened);
    for (int i = 0; i < 30; i += 3) ASSERT_EQ(tm.Delete(ids[i]), ChangeOutcome::kDone);
    env.FailOperation(n, FaultInjectionEnv::IoError());
    const bool committed = tm.Commit();
    tm.Close();
    FileTm again;
    ASSERT_EQ(again.Open(path_, options), OpenResult::kOpened)
        << static_cast<int>(again.LastFailure().openResult) << " " << again.LastFailure().path;
    EXPECT_EQ(again.EntryCount(), committed ? 20 : 30);
    if (!committed) {
      again.Close();
      EXPECT_EQ(ReadBytes(path_), saved);
    }
  }
}

}  // namespace

// The journal of the last save could not be deleted: a compaction that put
// a new file in its place would leave a journal that fits no TM, and every
// program would refuse to open it.
TEST_F(EditEntryTest, ACompactionWaitsForTheLastSavesJournalToGo) {
  tm_.Close();
  FaultInjectionEnv env;
  FileTm tm(&env);
  TmOpenOptions options;
  options.writable = true;
  ASSERT_EQ(tm.Open(path_, options), OpenResult::kOpened);
  std::vector<EntryId> ids;
  for (int i = 0; i < 10; ++i) {
    EntryId id;
    ASSERT_EQ(tm.Add(TmEntry{"Entry " + std::string(1, 'a' + i), "x", "", "", -1, -1, -1, -1},
                     &id),
              AddOutcome::kAdded);
    ids.push_back(id);
  }
  ASSERT_TRUE(tm.Commit());
  ASSERT_EQ(tm.Delete(ids[0]), ChangeOutcome::kDone);
  env.FailEvery(FaultInjectionEnv::Operation::kDelete, "-journal");
  ASSERT_TRUE(tm.Commit()) << "the save itself is complete";
  EXPECT_FALSE(tm.Compact());
  EXPECT_EQ(tm.LastFailure().cause, TmFailure::Cause::kJournal);
  env.Reset();
  tm.Close();

  FileTm again;
  ASSERT_EQ(again.Open(path_, options), OpenResult::kOpened)
      << static_cast<int>(again.LastFailure().openResult);
  EXPECT_EQ(again.EntryCount(), 9);
  EXPECT_TRUE(again.Compact()) << "with the journal gone";
}
