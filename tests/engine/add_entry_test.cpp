// Adding entries: outcomes, and that only an added entry changes anything.

#include <gtest/gtest.h>

#include <string>

#include "engine/test_peers.h"
#include "tests/engine/tm_fixture.h"

namespace {

// Tests the store's AddEntry through TmFixture's store_ and path_: the outcome each kind of new
// entry gets, where an added entry is written, that duplicates are found before and after
// SaveIndex and among several entries with one source, and that a UTF-8 TM refuses invalid bytes.
// Snapshot holds the entry count, the index offset, the in-memory key index read through
// TmEngineTestPeer, and the file's bytes. Take first flushes every C output stream, so bytes still
// buffered are in the file before it is read; two equal snapshots then show that a refused entry
// changed nothing in memory or on disk.
class AddEntryTest : public TmFixture {
 protected:
  struct Snapshot {
    int32_t count;
    uint32_t indexOffset;
    Bytes keys;
    Bytes file;
    bool operator==(const Snapshot& o) const {
      return count == o.count && indexOffset == o.indexOffset && keys == o.keys &&
             file == o.file;
    }
  };

  Bytes KeyBytes() {
    const KeyIndex& keys = TmEngineTestPeer::Keys(store_);
    return Bytes(keys.data(), keys.data() + keys.size());
  }

  Snapshot Take() {
    std::fflush(nullptr);
    return Snapshot{store_.EntryCount(), store_.IndexOffset(),
                    KeyBytes(),
                    ReadBytes(path_)};
  }
};

struct Stored {
  std::string source, target, type, id;
};

struct OutcomeCase {
  const char* name;
  Stored stored;
  Stored added;
  // Passed to AddEntry as its fifth argument; -1 in every case but the one where only it and the
  // id differ.
  int32_t x;
  AddOutcome outcome;
};

// Each case starts from a fresh file holding one stored entry and adds one that differs from it in
// a single respect, as its name says.
TEST_F(AddEntryTest, Outcomes) {
  const OutcomeCase cases[] = {
      {"same source, target and type", {"Open the file", "Ouvrir", "menu", "1"},
       {"Open the file", "Ouvrir", "menu", "1"}, -1, AddOutcome::kAlreadyPresent},
      {"only id and position differ", {"Open the file", "Ouvrir", "menu", "1"},
       {"Open the file", "Ouvrir", "menu", "2"}, 5, AddOutcome::kAlreadyPresent},
      {"other type", {"Open the file", "Ouvrir", "menu", ""},
       {"Open the file", "Ouvrir", "button", ""}, -1, AddOutcome::kAdded},
      {"type added", {"Open the file", "Ouvrir", "", ""},
       {"Open the file", "Ouvrir", "menu", ""}, -1, AddOutcome::kAdded},
      {"target differs in case", {"Open the file", "Ouvrir", "", ""},
       {"Open the file", "ouvrir", "", ""}, -1, AddOutcome::kAdded},
      {"source differs in case", {"Open the file", "Ouvrir", "", ""},
       {"open the file", "Ouvrir", "", ""}, -1, AddOutcome::kAdded},
      {"source differs in blanks", {"Open the file", "Ouvrir", "", ""},
       {"Open  the file", "Ouvrir", "", ""}, -1, AddOutcome::kAdded},
      {"source differs in punctuation", {"Open the file", "Ouvrir", "", ""},
       {"Open the file!", "Ouvrir", "", ""}, -1, AddOutcome::kAdded},
      {"source without words", {"Open", "Ouvrir", "", ""},
       {"12, 34 ...", "Ouvrir", "", ""}, -1, AddOutcome::kEmpty},
      {"empty source", {"Open", "Ouvrir", "", ""}, {"", "Ouvrir", "", ""}, -1,
       AddOutcome::kEmpty},
      {"only the source given", {"Open", "Ouvrir", "", ""}, {"Close", "", "", ""}, -1,
       AddOutcome::kAdded},
      {"5120-byte texts", {"Open", "Ouvrir", "", ""},
       {std::string(5120, 'a'), std::string(5120, 'b'), std::string(5120, 'c'),
        std::string(5120, 'd')}, -1, AddOutcome::kAdded},
      {"5121-byte source", {"Open", "Ouvrir", "", ""},
       {std::string(5121, 'a'), "t", "", ""}, -1, AddOutcome::kError},
      {"5121-byte target", {"Open", "Ouvrir", "", ""},
       {"Close", std::string(5121, 'b'), "", ""}, -1, AddOutcome::kError},
      {"5121-byte type", {"Open", "Ouvrir", "", ""},
       {"Close", "Fermer", std::string(5121, 'c'), ""}, -1, AddOutcome::kError},
      {"5121-byte id", {"Open", "Ouvrir", "", ""},
       {"Close", "Fermer", "", std::string(5121, 'd')}, -1, AddOutcome::kError},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's file, so each case begins with a TM holding nothing but its
    // stored entry.
    std::remove(path_.c_str());
    ASSERT_EQ(store_.Open(path_.c_str(), false, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
    ASSERT_EQ(store_.AddEntry(c.stored.source.c_str(), c.stored.target.c_str(),
                              c.stored.type.c_str(), c.stored.id.c_str(), -1, -1, -1, -1),
              AddOutcome::kAdded);
    const Snapshot before = Take();
    // The numbers 1, 2 and 3 differ from the stored entry's -1, so the two duplicate cases show
    // that these numbers and the id do not count in the comparison.
    EXPECT_EQ(store_.AddEntry(c.added.source.c_str(), c.added.target.c_str(),
                              c.added.type.c_str(), c.added.id.c_str(), c.x, 1, 2, 3),
              c.outcome);
    // For a duplicate, an empty source or an error, count, index offset, keys and file bytes must
    // all be unchanged.
    if (c.outcome != AddOutcome::kAdded) {
      EXPECT_TRUE(Take() == before);
    }
  }
}

TEST_F(AddEntryTest, AddedEntryGoesWhereTheIndexBegan) {
  const uint32_t offset = store_.IndexOffset();
  // "Open the file", "Ouvrir", "menu" and "ID_OPEN" are 13, 6, 4 and 7 bytes.
  ASSERT_EQ(store_.AddEntry("Open the file", "Ouvrir", "menu", "ID_OPEN", 1, 2, 3, 4),
            AddOutcome::kAdded);
  EXPECT_EQ(store_.EntryCount(), 1);
  // The index moves forward by the entry written where it began: 24 + 13 + 6 + 4 + 7 = 54 bytes.
  EXPECT_EQ(store_.IndexOffset(), offset + 24 + 13 + 6 + 4 + 7);
  TmEntry entry;
  // The entry is read back from the old index offset, so it was written there.
  ASSERT_TRUE(store_.ReadEntry(entry, static_cast<int32_t>(offset)));
  EXPECT_EQ(entry.source, "Open the file");
  EXPECT_EQ(entry.id, "ID_OPEN");
  // cy reads back as 4, the last of the numbers passed.
  EXPECT_EQ(entry.cy, 4);
  int32_t last = -1;
  // Walking the keys to the end: the last key found points at the new entry.
  for (int32_t o = store_.FirstKey(); o != -1; o = store_.NextKey()) last = o;
  EXPECT_EQ(last, static_cast<int32_t>(offset));
}

// An import adds many entries before it saves once; a repeated line must
// still be found.
TEST_F(AddEntryTest, RepeatBeforeAnySaveIsAlreadyPresent) {
  // The first repeat is found among entries added but not yet saved; after SaveIndex and Reopen
  // the second is found through the saved index.
  ASSERT_EQ(Add("Open the file", "Ouvrir"), AddOutcome::kAdded);
  ASSERT_EQ(Add("Close", "Fermer"), AddOutcome::kAdded);
  EXPECT_EQ(Add("Open the file", "Ouvrir"), AddOutcome::kAlreadyPresent);
  ASSERT_TRUE(store_.SaveIndex());
  Reopen();
  EXPECT_EQ(Add("Close", "Fermer"), AddOutcome::kAlreadyPresent);
  // A type makes the same source and target a new entry, the third in the TM.
  EXPECT_EQ(Add("Close", "Fermer", "button"), AddOutcome::kAdded);
  EXPECT_EQ(store_.EntryCount(), 3);
}

// Several stored entries share the new source; any one of them that also
// has the target and type makes the new entry a duplicate.
TEST_F(AddEntryTest, EveryEntryWithTheSameSourceIsConsidered) {
  // Three entries share the source "Open"; a repeat of any one of them is found, and a fourth
  // target is still added.
  ASSERT_EQ(Add("Open", "A"), AddOutcome::kAdded);
  ASSERT_EQ(Add("Open", "B"), AddOutcome::kAdded);
  ASSERT_EQ(Add("Open", "C"), AddOutcome::kAdded);
  EXPECT_EQ(Add("Open", "A"), AddOutcome::kAlreadyPresent);
  EXPECT_EQ(Add("Open", "B"), AddOutcome::kAlreadyPresent);
  EXPECT_EQ(Add("Open", "C"), AddOutcome::kAlreadyPresent);
  EXPECT_EQ(Add("Open", "D"), AddOutcome::kAdded);
}

// A UTF-8 TM takes only UTF-8: a text that is not is refused and leaves
// the TM as it was; a windows-1252 TM takes the same bytes as they are.
TEST_F(AddEntryTest, AUtf8TmRefusesATextThatIsNotUtf8) {
  // A TM of its own, separate from store_, opened for UTF-8.
  const std::string utf8Tm = dir_.File("utf8.vrx");
  TmStore utf8;
  ASSERT_EQ(utf8.Open(utf8Tm.c_str(), false, "PL-PL", "EN-US", "UTF-8"), OpenResult::kOpened);
  // A valid two-byte UTF-8 sequence is accepted and saved before the refusals.
  ASSERT_EQ(utf8.AddEntry("Zam\xC3\xB3w", "Order", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  ASSERT_TRUE(utf8.SaveIndex());
  const Bytes before = ReadBytes(utf8Tm);
  // Three byte strings that are not valid UTF-8; the second is the accepted "Zam\xC3\xB3w" cut off
  // after its lead byte.
  for (const char* bad : {"Caf\xE9 cr\xE8me", "Zam\xC3", "\xED\xA0\x80 x"}) {
    // Each bad text is tried in each of the four fields in turn, the other fields valid.
    for (const Stored& e : {Stored{bad, "t", "", ""}, Stored{"s", bad, "", ""},
                            Stored{"s", "t", bad, ""}, Stored{"s", "t", "", bad}}) {
      EXPECT_EQ(utf8.AddEntry(e.source.c_str(), e.target.c_str(), e.type.c_str(),
                              e.id.c_str(), -1, -1, -1, -1),
                AddOutcome::kError)
          << bad;
      EXPECT_EQ(utf8.LastFailure().cause, TmFailure::Cause::kTextInvalid) << bad;
    }
  }
  // Twelve refusals leave one entry, nothing unsaved and the file unchanged.
  EXPECT_EQ(utf8.EntryCount(), 1);
  EXPECT_FALSE(utf8.HasUnsavedChanges());
  EXPECT_EQ(ReadBytes(utf8Tm), before);
  // store_, the fixture's TM, takes the same bytes without checking them as UTF-8.
  EXPECT_EQ(Add("Caf\xE9 cr\xE8me"), AddOutcome::kAdded);
}

TEST_F(AddEntryTest, ClosedStoreRefuses) {
  store_.Close();
  // Adding to a closed store is an error, not a crash.
  EXPECT_EQ(Add("Open"), AddOutcome::kError);
}

}  // namespace
