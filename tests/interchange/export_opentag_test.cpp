// The OpenTag document: layout, attributes, escaping and line ends.

#include <gtest/gtest.h>

#include <string>

#include "engine/test_peers.h"
#include "tests/interchange/export_fixture.h"

namespace {

using OpenTagTest = ExportFixture;

TEST_F(OpenTagTest, WorkedExample) {
  // MoveTmTo puts the TM in the working folder under exactly this name, so the original attribute
  // below must show it character for character.
  MoveTmTo("C:\\Untitled.vrx");
  AddFull("Open the file", "Ouvrez le fichier", "menu", "");
  // The grp id falls back to the entry's position, here 1, when the entry has no id. The tmkey is
  // the source's key, here the source lowercased. Each line, the frame's included, ends in CR LF.
  EXPECT_EQ(OpenTag(),
            "<?xml version='1.0' encoding='windows-1252' ?>\r\n"
            "<opentag version='1.2'>\r\n"
            " <file tool='Tarvenna' lc='EN-US' original='C:\\Untitled.vrx' "
            "datatype='plaintext'>\r\n"
            "  <grp id='1' type='menu'>\r\n"
            "   <prop type='tmkey'>open the file</prop>\r\n"
            "   <p lc='EN-US'>Open the file</p>\r\n"
            "   <p lc='FR-FR'>Ouvrez le fichier</p>\r\n"
            "  </grp>\r\n"
            " </file>\r\n"
            "</opentag>\r\n");
}

// The TM's path is a file-system name (UTF-8 here); the document holds it
// in the TM's encoding, "?" only for a character the encoding lacks.
TEST_F(OpenTagTest, OriginalIsThePathInTheTmsEncoding) {
  const struct {
    const char* name;
    const char* original;
  } cases[] = {
      {"\xC3\x8D" "diomas.vrx", "\xCD" "diomas.vrx"},
      {"caf\xC3\xA9 \xE2\x82\xAC.vrx", "caf\xE9 \x80.vrx"},
      {"\xE4\xB8\xAD\xE6\x96\x87.vrx", "??.vrx"},
#ifndef _WIN32  // Windows names files in Unicode: a name is always UTF-8 here
      {"latin1-\xE9.vrx", "latin1-\xE9.vrx"},  // no UTF-8: kept as it is
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    // MoveTmTo removes any earlier file of that name and opens a new TM, so each document shows
    // only the current case's name.
    MoveTmTo(c.name);
    const std::string document = OpenTag();
    // The search includes the closing quote and the space after it, so a name that merely begins
    // with the expected one does not pass.
    EXPECT_NE(document.find(std::string(" original='") + c.original + "' "),
              std::string::npos)
        << document.substr(0, 200);
  }
}

TEST_F(OpenTagTest, EmptyTmGivesTheFrameOnly) {
  // The ampersand in the TM's name shows that the original attribute is escaped like any other
  // text.
  MoveTmTo("a&b.vrx");
  EXPECT_EQ(OpenTag(),
            "<?xml version='1.0' encoding='windows-1252' ?>\r\n"
            "<opentag version='1.2'>\r\n"
            " <file tool='Tarvenna' lc='EN-US' original='a&amp;b.vrx' "
            "datatype='plaintext'>\r\n"
            " </file>\r\n"
            "</opentag>\r\n");
}

TEST_F(OpenTagTest, GroupAttributes) {
  struct Case {
    const char* id;
    const char* type;
    int32_t x, y, cx, cy;
    const char* grp;
  } cases[] = {
      {"", "", -1, -1, -1, -1, "  <grp id='1'>"},
      {"K2", "", -1, 5, 5, 5, "  <grp id='K2'>"},
      {"", "menu", 0, 0, 0, 0, "  <grp id='3' type='menu'  coord='0;0;0;0'>"},
      {"", "", 3, -1, 5, -1, "  <grp id='4'  coord='3;-1;5;-1'>"},
      {"", "", -7, 1, 1, 1, "  <grp id='5'>"},
      {"it's", "a\"b'", -1, -1, -1, -1, "  <grp id='it&apos;s' type='a&quot;b&apos;'>"},
  };
  // n gives each entry a distinct source ("entry a", "entry b", ...), so every AddFull is an
  // addition. Ids 1, 3, 4 and 5 in the expected lines are those entries' positions. In these rows
  // a coord attribute appears only when x is zero or more: the K2 row (x -1) and the -7 row get
  // none whatever their other three values.
  int n = 0;
  for (const Case& c : cases) {
    AddFull("entry " + std::string(1, static_cast<char>('a' + n++)), "t", c.type, c.id,
            c.x, c.y, c.cx, c.cy);
  }
  const std::string document = OpenTag();
  // from moves to each match, so the grp lines must appear in the order the entries were added. A
  // line not found leaves from where it was, so the later lines are still checked.
  size_t from = 0;
  for (const Case& c : cases) {
    const size_t at = document.find(std::string(c.grp) + "\r\n", from);
    EXPECT_NE(at, std::string::npos) << c.grp;
    if (at != std::string::npos) from = at;
  }
}

TEST_F(OpenTagTest, SegmentTexts) {
  // In element content quotes, apostrophes, a lone ">" and bytes above 0x7F stay as they are. In
  // the target, "]]>" is broken up and the control byte 0x01 is written as "?".
  AddFull("It's \"x\" < y & z > w \x80\xE9\xFF", "a]]>b \x01", "", "");
  const std::string document = OpenTag();
  EXPECT_NE(document.find("<p lc='EN-US'>It's \"x\" &lt; y &amp; z > w \x80\xE9\xFF</p>"),
            std::string::npos);
  EXPECT_NE(document.find("<p lc='FR-FR'>a]]&gt;b ?</p>"), std::string::npos);
}

TEST_F(OpenTagTest, KeysOnlyWhenAskedFor) {
  // The key drops the "&" and the trailing dots and lowercases the rest, giving "save as". With
  // withKeys false, no prop element is written at all.
  AddFull("Save &As...", "Enregistrer", "", "");
  EXPECT_NE(OpenTag(true).find("<prop type='tmkey'>save as</prop>\r\n"), std::string::npos);
  EXPECT_EQ(OpenTag(false).find("prop"), std::string::npos);
}

// Every line ends with CR LF, and a text typed over several lines keeps one
// line end per line: its CR LF is not doubled, a bare LF gets its CR.
TEST_F(OpenTagTest, LineEndsAreCrLf) {
  // The source already holds CR LF, which must stay a single CR LF, and the target's bare LF must
  // gain a CR.
  AddFull("First line\r\nsecond line", "one\ntwo", "", "");
  const std::string document = OpenTag();
  EXPECT_NE(document.find("First line\r\nsecond line</p>"), std::string::npos);
  EXPECT_NE(document.find("one\r\ntwo</p>"), std::string::npos);
  // The loop checks both directions: no LF without a CR before it, and no CR without an LF after
  // it. The document begins with "<" and ends with CR LF, so i - 1 and i + 1 stay inside it.
  for (size_t i = 0; i < document.size(); ++i) {
    if (document[i] == '\n') {
      ASSERT_EQ(document[i - 1], '\r') << i;
    }
    if (document[i] == '\r') {
      ASSERT_EQ(document[i + 1], '\n') << i;
    }
  }
}

TEST_F(OpenTagTest, UnreadableEntryEndsTheDocument) {
  AddFull("first", "1", "", "");
  // Read before the second AddFull, IndexOffset is where the second record will be written. second
  // therefore points at that record's first two bytes, which the line below treats as its source
  // length.
  const int32_t second = static_cast<int32_t>(store_.IndexOffset());
  AddFull("second", "2", "", "");
  AddFull("third", "3", "", "");
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  Bytes bytes = ReadBytes(path_);
  bytes[second] = 0xFF;  // a source length no record may have
  bytes[second + 1] = 0xFF;
  WriteBytes(path_, bytes);
  Reopen();

  const std::string out = dir_.File("out.otf");
  // Both exports stop at the damaged second entry and report kEntryUnreadable instead of skipping
  // it.
  EXPECT_EQ(ExportOpenTag(tm_, out, "Tarvenna", true).result,
            ExportResult::kEntryUnreadable);
  EXPECT_EQ(ExportTmx(tm_, dir_.File("out.tmx"), "Tarvenna", "1.00", true).result,
            ExportResult::kEntryUnreadable);
  const Bytes written = ReadBytes(out);
  const std::string document(written.begin(), written.end());
  EXPECT_NE(document.find(">first<"), std::string::npos);
  EXPECT_EQ(document.find(">third<"), std::string::npos);
  EXPECT_EQ(document.substr(document.size() - 22), " </file>\r\n</opentag>\r\n");
}

// Found by fuzzing: a damaged key record whose entry offset reads -1 ended
// the walk as if the TM ended there, and both exports reported success
// without the entries from there on. Such a TM is refused as damaged.
TEST_F(OpenTagTest, KeyRecordWithOffsetMinusOneIsDamage) {
  AddFull("first", "1", "", "");
  AddFull("second", "2", "", "");
  AddFull("third", "3", "", "");
  ASSERT_TRUE(store_.SaveIndex());
  KeyRecord first;
  ASSERT_TRUE(TmEngineTestPeer::Keys(store_).RecordAt(0, &first));
  // first.end is used as the length of the first key record, so IndexOffset plus it lands on the
  // second key record. Its first four bytes are set to 0xFF below, so the entry offset they hold
  // reads -1.
  const size_t secondOffsetField = store_.IndexOffset() + first.end;
  store_.Close();
  Bytes bytes = ReadBytes(path_);
  for (size_t i = 0; i < 4; ++i) bytes[secondOffsetField + i] = 0xFF;
  WriteBytes(path_, bytes);
  // The damage is caught when the TM is opened, so the export finds no TM and reports kNoTm
  // instead of writing a shortened document.
  EXPECT_EQ(store_.Open(path_.c_str(), true, nullptr, nullptr, nullptr),
            OpenResult::kDamaged);
  EXPECT_EQ(ExportOpenTag(tm_, dir_.File("out.otf"), "Tarvenna", true).result,
            ExportResult::kNoTm);
}

TEST_F(OpenTagTest, NeverWritesOverTheTm) {
  AddFull("Open", "Ouvrir", "", "");
  ASSERT_TRUE(store_.SaveIndex());
  const Bytes before = ReadBytes(path_);
  // Giving the TM's own path as the output is refused by both exports. The byte comparison shows
  // that the TM file is left exactly as it was.
  EXPECT_EQ(ExportOpenTag(tm_, path_, "Tarvenna", true).result,
            ExportResult::kOverTm);
  EXPECT_EQ(ExportTmx(tm_, path_, "Tarvenna", "1.00", true).result,
            ExportResult::kOverTm);
  EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(OpenTagTest, UnwritableFileFails) {
  // A folder that does not exist makes creating the output fail, and its status carries kNotFound.
  const ExportReport otf = ExportOpenTag(tm_, dir_.File("no/such/folder.otf"), "T", true);
  EXPECT_EQ(otf.result, ExportResult::kCannotCreate);
  EXPECT_EQ(otf.status.code(), Status::Code::kNotFound);
  EXPECT_EQ(ExportTmx(tm_, dir_.File("no/such/folder.tmx"), "T", "1", true).result,
            ExportResult::kCannotCreate);
}

TEST_F(OpenTagTest, FullDiskIsAFailure) {
  // /dev/full can be opened, but every write to it fails for lack of space. Both exports must
  // report kWriteFailed, with kNoSpace in the status, instead of success.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (int i = 0; i < 50; ++i) AddFull("entry number " + std::string(i + 1, 'x'), "t", "", "");
  const ExportReport otf = ExportOpenTag(tm_, "/dev/full", "Tarvenna", true);
  EXPECT_EQ(otf.result, ExportResult::kWriteFailed);
  EXPECT_EQ(otf.status.code(), Status::Code::kNoSpace);
  EXPECT_EQ(ExportTmx(tm_, "/dev/full", "Tarvenna", "1.00", true).result,
            ExportResult::kWriteFailed);
}

}  // namespace
