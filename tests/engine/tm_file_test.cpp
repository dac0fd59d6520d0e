// The TM file on disk, and opening, saving and closing it.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>

#include "engine/test_peers.h"
#include "engine/tm_format.h"
#include "engine/tm_store.h"
#include "tests/child_process.h"
#include "tests/engine/tm_fixture.h"
#include "tests/test_support.h"

namespace {

// The header is 82 bytes: the magic at 0, six-byte source and target locale fields at 8 and 14,
// the encoding name in a 50-byte field at 20 (its 12 bytes padded by 38 zeros), then three
// little-endian words: entry count at 70, index offset at 74 (82, the header's own size, since no
// entry follows) and index size at 78.
Bytes EmptyEnUsFrCaHeader() {
  Bytes bytes = ToBytes("zqVRX100");
  // Each locale is written with a zero after it; EN-US and FR-CA take 5 + 1 = 6 bytes, exactly a
  // locale field.
  for (const std::string& field : {std::string("EN-US"), std::string("FR-CA")}) {
    Bytes text = ToBytes(field);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
  }
  Bytes encoding = ToBytes("windows-1252");
  bytes.insert(bytes.end(), encoding.begin(), encoding.end());
  bytes.resize(bytes.size() + 38, 0);
  AppendU32(bytes, 0);
  AppendU32(bytes, 82);
  AppendU32(bytes, 0);
  return bytes;
}

// Copies the key index out of the store, so it can be compared after the store is closed and
// reopened.
Bytes KeyBytes(const TmStore& store) {
  const KeyIndex& keys = TmEngineTestPeer::Keys(store);
  return Bytes(keys.data(), keys.data() + keys.size());
}

// A saved EN-US to FR-FR TM holding "Open", closed again.
void CreateTmWithOneEntry(const std::string& path) {
  TmStore creator;
  ASSERT_EQ(creator.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
  ASSERT_EQ(creator.AddEntry("Open", "Ouvrir", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  ASSERT_TRUE(creator.SaveIndex());
}

TEST(TmFileTest, NewTmIsTheHeaderAlone) {
  ScratchDir dir;
  std::string path = dir.File("new.vrx");
  TmStore store;
  ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-CA", "windows-1252"), OpenResult::kOpened);
  EXPECT_EQ(store.EntryCount(), 0);
  // With no entries, the index begins where the 82-byte header ends and holds nothing.
  EXPECT_EQ(store.IndexOffset(), 82u);
  EXPECT_EQ(store.IndexSize(), 0u);
  EXPECT_EQ(ReadBytes(path), EmptyEnUsFrCaHeader());
}

TEST(TmFileTest, OneEntryMakesTheFile141BytesLong) {
  ScratchDir dir;
  std::string path = dir.File("one.vrx");
  TmStore store;
  ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-CA", "windows-1252"), OpenResult::kOpened);
  ASSERT_EQ(store.AddEntry("Hello world", "Bonjour", "", "", -1, -1, -1, -1),
            AddOutcome::kAdded);
  ASSERT_TRUE(store.SaveIndex());

  Bytes expected = EmptyEnUsFrCaHeader();
  // One 42-byte record starts at offset 82, so the index starts at 82 + 42 = 124, and its 17 bytes
  // end the file at 124 + 17 = 141.
  expected[70] = 1;    // entry count
  expected[74] = 124;  // index offset
  expected[78] = 17;   // index size
  const uint8_t record[] = {11, 0, 'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r',
                            'l', 'd', 7, 0, 'B', 'o', 'n', 'j', 'o', 'u', 'r',
                            0, 0, 0, 0};
  expected.insert(expected.end(), std::begin(record), std::end(record));
  expected.resize(expected.size() + 16, 0xFF);  // x, y, cx, cy = -1
  // The key is laid out as BuildSourceKey lays it out, but its first four bytes hold 0x52, the
  // record's offset 82, where the built buffer holds zeros.
  const uint8_t key[] = {0x52, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0,
                         'w',  'o', 'r', 'l', 'd', 0, 0};
  expected.insert(expected.end(), std::begin(key), std::end(key));
  ASSERT_EQ(expected.size(), 141u);
  EXPECT_EQ(ReadBytes(path), expected);
}

// A locale of six characters fills its field; a longer language tag is kept
// whole behind the encoding name, where older versions read past it, and
// its field shows them its leading subtags. Tags too long for that room
// lose their tails, as the fields always cut them.
TEST(TmFileTest, LocaleFieldsKeepSixCharactersAndLongerTagsBesideThem) {
  ScratchDir dir;
  std::string path = dir.File("locales.vrx");
  TmStore store;
  ASSERT_EQ(store.Open(path.c_str(), false, "ES-419", "ZH-HANT-TW", "utf-8"),
            OpenResult::kOpened);
  // Reopened with null strings, so the values below are read back from the file rather than kept
  // from the create.
  ASSERT_EQ(store.Open(path.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_EQ(store.SourceLocale(), "ES-419");
  EXPECT_EQ(store.TargetLocale(), "ZH-HANT-TW");
  EXPECT_EQ(store.EncodingName(), "utf-8");
  store.Close();
  const Bytes bytes = ReadBytes(path);
  // ES-419 fills all six bytes, with no zero after it.
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 14), "ES-419");
  // The target field holds only ZH, the tag's leading subtag, padded with zeros.
  EXPECT_EQ(std::string(bytes.begin() + 14, bytes.begin() + 20), std::string("ZH\0\0\0\0", 6));
  // The whole tag follows the encoding name's zero after a short marker: these 21 bytes plus 29
  // zeros fill the 50-byte encoding field.
  EXPECT_EQ(std::string(bytes.begin() + 20, bytes.begin() + 70),
            std::string("utf-8\0\x01TG\0ZH-HANT-TW\0", 21) + std::string(29, '\0'));

  const std::string tooLong = dir.File("too-long.vrx");
  const std::string a(30, 'A'), b(30, 'B');
  ASSERT_EQ(store.Open(tooLong.c_str(), false, a.c_str(), b.c_str(), "utf-8"),
            OpenResult::kOpened);
  ASSERT_EQ(store.Open(tooLong.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  // A 30-character tag fits neither the field nor the room behind the encoding, so only its first
  // six characters come back.
  EXPECT_EQ(store.SourceLocale(), "AAAAAA");
  EXPECT_EQ(store.TargetLocale(), "BBBBBB");
  EXPECT_FALSE(HeaderHoldsWhole(a, b, "utf-8"));
  EXPECT_TRUE(HeaderHoldsWhole("ZH-HANT-TW", "SR-LATN-RS", "windows-1252"));
}

TEST(TmFileTest, ReopenRestoresCountOffsetsAndIndex) {
  ScratchDir dir;
  std::string path = dir.File("reopen.vrx");
  TmStore store;
  ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "DE-DE", "windows-1252"), OpenResult::kOpened);
  for (const char* source : {"Open the file", "Save the file", "Close"}) {
    ASSERT_EQ(store.AddEntry(source, "x", "menu", "", 1, 2, 3, 4),
              AddOutcome::kAdded);
  }
  ASSERT_TRUE(store.SaveIndex());
  // These are taken before Close, which resets the count to 0, so the reopen below must restore
  // them from the file.
  const int32_t count = store.EntryCount();
  const uint32_t offset = store.IndexOffset();
  const Bytes keys = KeyBytes(store);
  store.Close();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.EntryCount(), 0);

  ASSERT_EQ(store.Open(path.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_EQ(store.EntryCount(), count);
  EXPECT_EQ(store.IndexOffset(), offset);
  EXPECT_EQ(KeyBytes(store), keys);
  // The index lies at the end of the file, right after the last record.
  EXPECT_EQ(ReadBytes(path).size(), offset + keys.size());
  EXPECT_EQ(store.SourceLocale(), "EN-US");
  EXPECT_EQ(store.TargetLocale(), "DE-DE");
}

TEST(TmFileTest, MissingFileIsCreatedOnlyForWriting) {
  ScratchDir dir;
  std::string path = dir.File("missing.vrx");
  TmStore store;
  // A read-only open does not create the file, and so fails.
  EXPECT_NE(store.Open(path.c_str(), true, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(store.IsOpen());
}

// Locales given to Open must equal the stored ones exactly; null accepts any.
TEST(TmFileTest, LocalesAreComparedExactly) {
  ScratchDir dir;
  std::string path = dir.File("locales.vrx");
  {
    TmStore creator;
    ASSERT_EQ(creator.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
  }
  struct Case {
    const char* source;
    const char* target;
    bool opens;
  } cases[] = {
      {nullptr, nullptr, true},  {"EN-US", "FR-FR", true},
      {"EN-US", nullptr, true},  {nullptr, "FR-FR", true},
      {"en-us", "FR-FR", false}, {"EN-US", "FR-CA", false},
      {"EN-U", "FR-FR", false},  {"EN-US ", nullptr, false},
  };
  // Case differences, a shorter prefix and a trailing space all fail with kOtherLocales; a null
  // locale skips the comparison for that side.
  for (const Case& c : cases) {
    TmStore store;
    EXPECT_EQ(store.Open(path.c_str(), false, c.source, c.target, nullptr),
              c.opens ? OpenResult::kOpened : OpenResult::kOtherLocales)
        << (c.source ? c.source : "null") << " " << (c.target ? c.target : "null");
    EXPECT_EQ(store.IsOpen(), c.opens);
  }
}

TEST(TmFileTest, FilesThatAreNotTmsDoNotOpen) {
  ScratchDir dir;
  Bytes good = EmptyEnUsFrCaHeader();
  Bytes lowerMagic = good;
  // 'Z' replaces 'z' in the first byte of the magic, and '1' replaces '0' in its last byte.
  lowerMagic[0] = 'Z';
  Bytes otherVersion = good;
  otherVersion[7] = '1';
  struct Case {
    const char* name;
    Bytes bytes;
    OpenResult result;
  } cases[] = {
      {"empty", {}, OpenResult::kNotATm},
      {"magic only", ToBytes("zqVRX100"), OpenResult::kDamaged},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 81),
       OpenResult::kDamaged},
      {"magic in other case", lowerMagic, OpenResult::kNotATm},
      {"other magic", otherVersion, OpenResult::kNotATm},
      {"text", ToBytes("Source\tTarget\n"), OpenResult::kNotATm},
  };
  // A file that starts with the magic but ends before the 82-byte header does is kDamaged;
  // anything without the exact magic, the empty file included, is kNotATm.
  for (const Case& c : cases) {
    std::string path = dir.File("not-a-tm.vrx");
    WriteBytes(path, c.bytes);
    TmStore store;
    EXPECT_EQ(store.Open(path.c_str(), false, nullptr, nullptr, nullptr), c.result)
        << c.name;
    EXPECT_FALSE(store.IsOpen()) << c.name;
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name << ": the file must stay as it was";
  }
}

TEST(TmFileTest, FailedOpenClosesTheTmOpenBefore) {
  ScratchDir dir;
  std::string path = dir.File("a.vrx");
  std::string bad = dir.File("bad.vrx");
  WriteBytes(bad, ToBytes("not a tm"));
  TmStore store;
  ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
  ASSERT_EQ(store.AddEntry("Open", "Ouvrir", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  // The failed Open drops the TM opened before, unsaved entry and all, leaving the store as if
  // closed.
  EXPECT_NE(store.Open(bad.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.EntryCount(), 0);
  EXPECT_EQ(store.IndexSize(), 0u);
  // -1 here: with no TM open there is no first key.
  EXPECT_EQ(store.FirstKey(), -1);
}

TEST(TmFileTest, ReadOnlyStoreNeverWrites) {
  ScratchDir dir;
  std::string path = dir.File("ro.vrx");
  CreateTmWithOneEntry(path);
  const Bytes before = ReadBytes(path);
  TmStore store;
  ASSERT_EQ(store.Open(path.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_TRUE(store.IsReadOnly());
  EXPECT_EQ(store.EntryCount(), 1);
  EXPECT_FALSE(store.SaveIndex());
  EXPECT_EQ(store.AddEntry("Close", "Fermer", "", "", -1, -1, -1, -1),
            AddOutcome::kError);
  EXPECT_EQ(store.EntryCount(), 1);
  // The index size still runs from the index offset to the end of the file.
  EXPECT_EQ(store.IndexSize(), before.size() - store.IndexOffset());
  store.Close();
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(TmFileTest, FileWithoutWritePermissionDoesNotOpenForWriting) {
  ScratchDir dir;
  std::string path = dir.File("locked.vrx");
  {
    TmStore creator;
    ASSERT_EQ(creator.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"),
              OpenResult::kOpened);
  }
  // Passes only when a write open is refused with kNoPermission while a read-only open of the same
  // file still succeeds.
  const auto check = [&] {
    TmStore store;
    return store.Open(path.c_str(), false, nullptr, nullptr, nullptr) ==
               OpenResult::kNoPermission &&
           store.Open(path.c_str(), true, nullptr, nullptr, nullptr) ==
               OpenResult::kOpened;
  };
#ifdef _WIN32
  // A read-only file, which Windows lets nobody write; but Wine run by
  // root opens any file for writing, as root may on the system beneath.
  std::filesystem::permissions(PathOf(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  // Under Wine, ntdll exports wine_get_version; if a write open then succeeds despite the removed
  // owner_write, the process can write read-only files and check cannot pass.
  const bool underWineAsRoot =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr &&
      [&] {
        TmStore store;
        return store.Open(path.c_str(), false, nullptr, nullptr, nullptr) ==
               OpenResult::kOpened;
      }();
  if (!underWineAsRoot) {
    EXPECT_TRUE(check());
  }
  // Write permission is given back before GTEST_SKIP, which returns from the test at once.
  std::filesystem::permissions(PathOf(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  if (underWineAsRoot) {
    GTEST_SKIP() << "Wine run by root writes read-only files";
  }
#else
  chmod(path.c_str(), 0444);
  // check runs through AsNobody, given the scratch directory, after mode 0444 has made the file
  // read-only for everyone.
  EXPECT_TRUE(AsNobody(dir.File(""), check));
#endif
}

TEST(TmFileTest, HeaderStringsOnlyChangeWhenGiven) {
  TmStore store;
  store.SetHeaderStrings("EN-US", "FR-FR", "windows-1252");
  // Null leaves each value as it was, so only the target changes.
  store.SetHeaderStrings(nullptr, "DE-DE", nullptr);
  EXPECT_EQ(store.SourceLocale(), "EN-US");
  EXPECT_EQ(store.TargetLocale(), "DE-DE");
  EXPECT_EQ(store.EncodingName(), "windows-1252");
}

TEST(TmFileTest, CloseOnClosedStoreChangesNothing) {
  TmStore store;
  store.Close();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.EntryCount(), 0);
  // A store never opened keeps its defaults through Close: threshold 75, no concordance.
  EXPECT_EQ(store.Threshold(), 75);
  EXPECT_FALSE(store.Concordance());
}

// Entries added but not saved are in the file, not in its header; a save
// makes them part of the TM. Meanwhile a reader reads the TM as last saved.
TEST(TmFileTest, UnsavedEntriesAreNotPartOfTheTmUntilSaved) {
  ScratchDir dir;
  std::string path = dir.File("unsaved.vrx");
  TmStore store;
  ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
  ASSERT_EQ(store.AddEntry("Open", "Ouvrir", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  ASSERT_TRUE(store.SaveIndex());
  {
    TmStore reader;
    ASSERT_EQ(reader.Open(path.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
    EXPECT_EQ(reader.EntryCount(), 1);
  }
  ASSERT_EQ(store.AddEntry("Close", "Fermer", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  // HasUnsavedChanges holds until the next SaveIndex; a read-only reader opened meanwhile counts
  // one entry and, at threshold 100, finds Open but not Close.
  EXPECT_TRUE(store.HasUnsavedChanges());
  {
    TmStore reader;
    ASSERT_EQ(reader.Open(path.c_str(), true, nullptr, nullptr, nullptr),
              OpenResult::kOpened);
    EXPECT_EQ(reader.EntryCount(), 1);
    reader.SetThreshold(100);
    EXPECT_EQ(reader.Query("Open"), 1);
    EXPECT_EQ(reader.Query("Close"), 0);
  }
  ASSERT_TRUE(store.SaveIndex());
  EXPECT_FALSE(store.HasUnsavedChanges());
  TmStore reader;
  ASSERT_EQ(reader.Open(path.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_EQ(reader.EntryCount(), 2);
}

// Header values no TM the engine writes can hold: refused at Open as a
// damaged TM, before anything is allocated or written. A count that
// disagrees with the records of the index is refused too: a TM counting no
// entry over a full index would export as an empty document, with success.
TEST(TmFileTest, ImpossibleHeaderValues) {
  ScratchDir dir;
  std::string path = dir.File("header.vrx");
  CreateTmWithOneEntry(path);
  const Bytes good = ReadBytes(path);
  // The index offset is read little-endian from bytes 74 to 77; for "Open" and "Ouvrir", a 34-byte
  // record after the 82-byte header puts it at 116.
  const uint32_t indexOffset = good[74] | good[75] << 8 | good[76] << 16 | good[77] << 24;
  struct Field {
    size_t offset;
    uint32_t value;
  };
  struct Case {
    const char* name;
    std::vector<Field> fields;
    bool opens;
  } cases[] = {
      {"negative count", {{70, 0xFFFFFFFFu}}, false},
      {"index inside the header", {{74, 40}}, false},
      {"index past the end", {{74, static_cast<uint32_t>(good.size())}}, false},
      {"empty index past the end", {{74, 1u << 30}, {78, 0}}, false},
      {"index size past the end", {{78, 0x7FFFFFFFu}}, false},
      {"index size of 4 GB", {{78, 0xFFFFFFFFu}}, false},
      {"largest count", {{70, 0x7FFFFFFFu}}, false},
      {"no entry counted", {{70, 0}}, false},
      {"entry at the index offset", {{indexOffset, indexOffset}}, false},
      {"entry inside the header", {{indexOffset, 40}}, false},
  };
  // Writing indexOffset's own value at indexOffset overwrites the first key's first four bytes,
  // which hold its record's offset, so the key points at the index itself; writing 40 there points
  // it inside the header.
  for (const Case& c : cases) {
    Bytes bytes = good;
    for (const Field& field : c.fields) {
      for (int i = 0; i < 4; ++i) {
        // Each 32-bit value goes in little-endian, lowest byte first.
        bytes[field.offset + i] = static_cast<uint8_t>(field.value >> (8 * i));
      }
    }
    WriteBytes(path, bytes);
    TmStore store;
    // Every case, each alone in an otherwise good file, must be refused as kDamaged.
    ASSERT_EQ(store.Open(path.c_str(), false, nullptr, nullptr, nullptr),
              c.opens ? OpenResult::kOpened : OpenResult::kDamaged)
        << c.name;
  }
}

}  // namespace
