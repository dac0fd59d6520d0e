// Entry records: writing, reading back, and records that cannot be read.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/tm_entry.h"
#include "tests/engine/tm_fixture.h"
#include "tests/test_support.h"

namespace {

// Appends `entry` to the TM file by hand, as a record no AddEntry would
// write, and returns its offset. The store is reopened so that it reads what
// the other stream wrote.
class EntryFileTest : public TmFixture {
 protected:
  // Takes the end of the file as the record's offset and writes the record there through a
  // separate stream while the store is closed, checking that WriteEntry moved the position by
  // RecordLength.
  int32_t WriteRaw(const TmEntry& entry) {
    store_.Close();
    std::FILE* file = std::fopen(path_.c_str(), "r+b");
    EXPECT_NE(file, nullptr);
    std::fseek(file, 0, SEEK_END);
    const uint32_t offset = static_cast<uint32_t>(std::ftell(file));
    uint32_t position = offset;
    std::string record;
    entry.WriteEntry(record, position);
    EXPECT_EQ(position, offset + entry.RecordLength());
    EXPECT_EQ(std::fwrite(record.data(), 1, record.size(), file), record.size());
    std::fclose(file);
    Reopen();
    return static_cast<int32_t>(offset);
  }
};

TEST(TmEntryTest, WriteAdvancesThePositionByTheRecordLength) {
  TmEntry entry;
  entry.source = "Hello world";
  entry.target = "Bonjour";
  std::string record = "before";
  uint32_t position = 100;
  entry.WriteEntry(record, position);
  // "Hello world" and "Bonjour" take 2 + 11 and 2 + 7 bytes, the empty type and id 2 each, and x,
  // y, cx, cy 16, so 42 bytes: 100 becomes 142, and the record is appended after the 6 bytes
  // already there.
  EXPECT_EQ(position, 142u);
  EXPECT_EQ(record.size(), 6u + 42u);
}

// A record is read whole or not at all, and a cut one says how much it
// would take.
TEST(TmEntryTest, ReadingARecordCutShortSaysHowMuchItNeeds) {
  TmEntry written;
  written.source = "Open";
  written.target = "Ouvrir";
  std::string record;
  uint32_t position = 0;
  written.WriteEntry(record, position);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
  TmEntry read;
  size_t needed = 0;
  ASSERT_TRUE(read.ReadFrom(bytes, record.size(), &needed));
  EXPECT_EQ(read, written);
  // Every length short of the whole record fails, and needed then lies above the bytes given and
  // no further than the full record.
  for (size_t length = 0; length < record.size(); ++length) {
    EXPECT_FALSE(read.ReadFrom(bytes, length, &needed)) << length;
    EXPECT_GT(needed, length);
    EXPECT_LE(needed, record.size());
  }
  record[0] = static_cast<char>(0xFF);  // a source of 0x7FFF bytes: longer
  record[1] = static_cast<char>(0x7F);   // than any text may be
  EXPECT_FALSE(read.ReadFrom(bytes, record.size(), &needed));
  // A needed of 0 says no number of further bytes would make the record readable.
  EXPECT_EQ(needed, 0u);
}

TEST(TmEntryTest, FreshEntryHasNoPosition) {
  TmEntry entry;
  EXPECT_EQ(entry.x, -1);
  EXPECT_EQ(entry.y, -1);
  EXPECT_EQ(entry.cx, -1);
  EXPECT_EQ(entry.cy, -1);
  EXPECT_TRUE(entry.source.empty() && entry.target.empty() &&
              entry.type.empty() && entry.id.empty());
}

TEST_F(EntryFileTest, EntriesReadBackAsWritten) {
  TmEntry withPosition;
  withPosition.source = "Save \xE9t\xE9";
  withPosition.target = "Enregistrer";
  withPosition.type = "menu";
  withPosition.id = "ID_SAVE";
  // Zero, a negative value and both int32 extremes must come back unchanged; withoutPosition keeps
  // the -1 defaults.
  withPosition.x = 0;
  withPosition.y = -7;
  withPosition.cx = 2147483647;
  withPosition.cy = -2147483647 - 1;
  TmEntry withoutPosition;
  withoutPosition.source = "Open";
  for (const TmEntry& written : {withPosition, withoutPosition}) {
    int32_t offset = WriteRaw(written);
    TmEntry read;
    ASSERT_TRUE(store_.ReadEntry(read, offset));
    EXPECT_EQ(read, written);
  }
}

TEST_F(EntryFileTest, TextsUpTo5120BytesCanBeRead) {
  struct Case {
    size_t length;
    int field;  // 0 source, 1 target, 2 type, 3 id
    bool readable;
  } cases[] = {
      {5120, 0, true}, {5120, 3, true}, {5121, 0, false},
      {5121, 1, false}, {5121, 2, false}, {5121, 3, false},
  };
  // 5120 bytes is the longest text read back, checked in source and id; one byte more makes the
  // whole record unreadable, whichever of the four fields holds it.
  for (const Case& c : cases) {
    TmEntry entry;
    std::string* fields[] = {&entry.source, &entry.target, &entry.type, &entry.id};
    *fields[c.field] = std::string(c.length, 'a');
    int32_t offset = WriteRaw(entry);
    TmEntry read;
    EXPECT_EQ(store_.ReadEntry(read, offset), c.readable)
        << c.length << " bytes in field " << c.field;
    if (c.readable) {
      EXPECT_EQ(read, entry);
    }
  }
}

TEST_F(EntryFileTest, TextEndsAtItsFirstZeroByte) {
  TmEntry entry;
  entry.source = std::string("Open\0file", 9);
  entry.target = "Ouvrir";
  TmEntry read;
  ASSERT_TRUE(store_.ReadEntry(read, WriteRaw(entry)));
  EXPECT_EQ(read.source, "Open");
  // The target still reads right, so the reader skips the source by its stored length of 9, not by
  // where its text ends.
  EXPECT_EQ(read.target, "Ouvrir");
}

TEST_F(EntryFileTest, RecordCutShortByTheEndOfTheFileIsNotRead) {
  TmEntry entry;
  entry.source = "Open the file";
  entry.target = "Ouvrir le fichier";
  entry.type = "menu";
  const int32_t offset = WriteRaw(entry);
  store_.Close();
  const Bytes whole = ReadBytes(path_);
  const size_t end = static_cast<size_t>(offset) + entry.RecordLength();
  // The record must end the file, so every cut below falls inside it.
  ASSERT_EQ(whole.size(), end);
  // Each length from the record's offset up to one byte short of its end is tried, reopening
  // read-only each time so the store sees the shorter file.
  for (size_t length = static_cast<size_t>(offset); length < end; ++length) {
    WriteBytes(path_, Bytes(whole.begin(), whole.begin() + length));
    ASSERT_EQ(store_.Open(path_.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
    TmEntry read;
    EXPECT_FALSE(store_.ReadEntry(read, offset)) << "file cut at " << length;
  }
}

TEST_F(TmFixture, EntriesCannotBeReadWithoutAnOpenTmOrAtABadOffset) {
  const int32_t offset = AddNew("Open");
  ASSERT_TRUE(store_.SaveIndex());
  TmEntry entry;
  EXPECT_TRUE(store_.ReadEntry(entry, offset));
  // -1 comes before the file, and 1 << 30 lies far past its end.
  EXPECT_FALSE(store_.ReadEntry(entry, -1));
  EXPECT_FALSE(store_.ReadEntry(entry, 1 << 30));
  store_.Close();
  // Once the store is closed, even the offset that just read fails.
  EXPECT_FALSE(store_.ReadEntry(entry, offset));
}

}  // namespace
