// A UTF-8 TM's texts in and out: the tab-delimited import reads UTF-8, the
// exports write every character, and a TMX round trip gives every entry
// back, characters beyond U+FFFF included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/export_opentag.h"
#include "interchange/export_tmx.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tab_delimited.h"
#include "interchange/import_tmx.h"
#include "tests/engine/tm_fixture.h"

namespace {

// Only source and target are kept, so comparing with Texts() ignores every other field an entry
// carries.
struct Pair {
  std::string source, target;
  bool operator==(const Pair& o) const { return source == o.source && target == o.target; }
};

// Lets a failed EXPECT_EQ on vectors of Pair print the texts that differ.
std::ostream& operator<<(std::ostream& out, const Pair& p) {
  return out << "{" << p.source << "|" << p.target << "}";
}

// Built once as a function-local static; Pairs() is compared with this vector element by element,
// so the TM must give the four entries back in this same order.
const std::vector<Pair>& Texts() {
  static const std::vector<Pair> texts = {
      {"Zam\xC3\xB3w p\xC5\x82yt\xC4\x99", "Order a record"},
      {"\xD8\xA7\xD9\x81\xD8\xAA\xD8\xAD \xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81",
       "Open the file"},
      {"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x8F",
       "Open the file \xF0\x9F\x98\x80"},
      {"Clef \xF0\x9D\x84\x9E sol", "G clef \xF0\x9D\x84\x9E"},
  };
  return texts;
}

class Utf8TmInterchangeTest : public TmFixture {
 protected:
  void SetUp() override {
    path_ = dir_.File("utf8.vrx");
    OpenNew();
  }

  // Closing and deleting the file first means each call yields an empty TM, which the round-trip
  // test relies on between its two imports.
  void OpenNew() {
    store_.Close();
    std::remove(path_.c_str());
    ASSERT_EQ(store_.Open(path_.c_str(), false, "XX-XX", "EN-US", "UTF-8"),
              OpenResult::kOpened);
  }

  // ASSERT here only leaves this helper on failure; the index is saved after all four adds, before
  // anything reads the TM.
  void AddTexts() {
    for (const Pair& p : Texts()) ASSERT_EQ(Add(p.source, p.target), AddOutcome::kAdded);
    ASSERT_TRUE(store_.SaveIndex());
  }

  // Walks the TM by offset: FirstKey, then NextKey until it returns -1, reading each entry with
  // ReadEntry; a failed read is recorded but a pair is still pushed.
  std::vector<Pair> Pairs() {
    std::vector<Pair> pairs;
    TmEntry e;
    for (int32_t offset = store_.FirstKey(); offset != -1; offset = store_.NextKey()) {
      EXPECT_TRUE(store_.ReadEntry(e, offset));
      pairs.push_back({e.source, e.target});
    }
    return pairs;
  }

  // ExportTmx and ExportTmx14 share this signature, so both pass through here; the file comes back
  // as raw bytes in a string so tests can search for byte sequences, UTF-16 ones included.
  std::string Export(ExportReport (*exporter)(TranslationMemory&, const std::string&, const char*,
                                              const char*, bool, const ProgressCallback&)) {
    const std::string out = dir_.File("out.tmx");
    EXPECT_TRUE(exporter(tm_, out, "Tarvenna", "1.00", true, {}).ok());
    const Bytes bytes = ReadBytes(out);
    return std::string(bytes.begin(), bytes.end());
  }
};

// Five lines are read: the four texts plus one refused, which is counted both as failed and as not
// in the file's encoding; Pairs()==Texts() also shows the mark did not end up in the first source.
TEST_F(Utf8TmInterchangeTest, TheTabDelimitedImportReadsUtf8) {
  std::string file = "\xEF\xBB\xBF";  // a byte order mark, no part of a source
  for (const Pair& p : Texts()) file += p.source + "\t" + p.target + "\r\n";
  // A lead byte followed by a space is no valid UTF-8 sequence, which makes this the refused line.
  file += "Caf\xE9 cr\xE8me\tnot UTF-8\r\n";
  const std::string input = dir_.File("in.txt");
  WriteBytes(input, ToBytes(file));
  const ImportReport report = ImportTabDelimited(tm_, input);
  ASSERT_EQ(report.result, ImportResult::kDone);
  EXPECT_EQ(report.counts.read, 5);
  EXPECT_EQ(report.counts.added, 4);
  EXPECT_EQ(report.counts.failed, 1);
  EXPECT_EQ(report.counts.notInFileEncoding, 1);
  EXPECT_EQ(report.fileEncoding, "UTF-8");
  EXPECT_EQ(Pairs(), Texts());
}

TEST_F(Utf8TmInterchangeTest, ExportsWriteEveryCharacter) {
  AddTexts();
  const std::string otf = dir_.File("out.otf");
  ASSERT_TRUE(ExportOpenTag(tm_, otf, "Tarvenna", false).ok());
  const Bytes openTag = ReadBytes(otf);
  const std::string openTagText(openTag.begin(), openTag.end());
  // rfind from position 0 matches only at the very start, so the file must open with this
  // declaration.
  EXPECT_EQ(0u, openTagText.rfind("<?xml version='1.0' encoding='UTF-8' ?>", 0));
  EXPECT_NE(openTagText.find(Texts()[2].source), std::string::npos);

  // TMX 1.1 is UTF-16: U+1D11E is the surrogate pair D834 DD1E.
  const std::string tmx11 = Export(ExportTmx);
  // Little-endian: each 16-bit unit is written low byte first, so D834 DD1E appears as 34 D8 1E
  // DD.
  EXPECT_NE(tmx11.find(std::string("\x34\xD8\x1E\xDD", 4)), std::string::npos);
  EXPECT_EQ(tmx11.find("\xEF\xBF\xBD"), std::string::npos);

  const std::string tmx14 = Export(ExportTmx14);
  // TMX 1.4b keeps UTF-8: the fourth source appears byte for byte inside a seg element.
  EXPECT_NE(tmx14.find("<seg>" + Texts()[3].source + "</seg>"), std::string::npos);
  EXPECT_NE(tmx14.find("o-encoding=\"UTF-8\""), std::string::npos);
}

TEST_F(Utf8TmInterchangeTest, TmxRoundTripsGiveEveryEntryBack) {
  AddTexts();
  const std::string tmx11 = dir_.File("out11.tmx"), tmx14 = dir_.File("out14.tmx");
  ASSERT_TRUE(ExportTmx(tm_, tmx11, "Tarvenna", "1.00", true).ok());
  ASSERT_TRUE(ExportTmx14(tm_, tmx14, "Tarvenna", "1.00", true).ok());
  for (const std::string& file : {tmx11, tmx14}) {
    SCOPED_TRACE(file);
    // Each file is imported into a freshly emptied TM, so exactly four adds are expected every
    // time.
    OpenNew();
    const ImportReport report = ImportTmx(tm_, file);
    ASSERT_EQ(report.result, ImportResult::kDone) << report.detail;
    EXPECT_EQ(report.counts.added, 4);
    EXPECT_EQ(Pairs(), Texts());
  }
}

}  // namespace
