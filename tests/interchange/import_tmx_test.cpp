// The TMX import: the versions and encodings other tools write, choosing
// each unit's variants by language, segment text without inline codes,
// the round trip with both exports, and broken or hostile files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/export_tmx.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tmx.h"
#include "interchange/tmx_reader.h"
#include "res/failure_texts.h"
#include "tests/engine/tm_fixture.h"

namespace {

// One entry as the tests compare it: the four texts and the position. Each coordinate defaults to
// -1, the value an entry stored without a position reads back with, so expectations can leave the
// position out.
struct Entry {
  std::string source, target, type, id;
  int32_t x = -1, y = -1, cx = -1, cy = -1;
  // Compares every field, including all four coordinates, so a test fails on a difference in any
  // one of them.
  bool operator==(const Entry& o) const {
    return source == o.source && target == o.target && type == o.type &&
           id == o.id && x == o.x && y == o.y && cx == o.cx && cy == o.cy;
  }
};

// Lets gtest print a failing Entry on one line, the texts split by bars and the coordinates by
// semicolons.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.source << "|" << e.target << "|" << e.type << "|" << e.id
             << "|" << e.x << ";" << e.y << ";" << e.cx << ";" << e.cy << "}";
}

// A UTF-8 text as UTF-16 bytes of either order, after a byte-order mark.
std::string Utf16(const std::string& ascii_or_latin1_utf8, bool littleEndian) {
  std::u16string units;
  for (size_t i = 0; i < ascii_or_latin1_utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(ascii_or_latin1_utf8[i]);
    // Below 0x80 the byte is already the UTF-16 unit.
    if (c < 0x80) {
      units += c;
    } else {  // two-byte UTF-8 is all these fixtures hold
      // Any other byte is taken as the lead of a two-byte sequence, and the next byte is consumed
      // with it. For example, é is C3 A9, which gives (0x03 << 6) | 0x29 = 0xE9.
      units += static_cast<char16_t>(((c & 0x1F) << 6) |
                                     (ascii_or_latin1_utf8[++i] & 0x3F));
    }
  }
  // The byte-order mark comes first. A caller that splices two converted pieces drops the second
  // piece's mark with substr(2).
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : units) {
    // Each unit is split into its low and high byte, and the pair is written in the order the mark
    // declares.
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Builds the deep nesting and the long variant lists of the bounds cases. A count of zero or less
// gives an empty string.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class ImportTmxTest : public TmFixture {
 protected:
  // Each call rewrites the same input.tmx in the test directory, so a case in a loop never reads
  // an earlier case's bytes.
  ImportReport Import(const std::string& bytes) {
    const std::string file = dir_.File("input.tmx");
    WriteBytes(file, ToBytes(bytes));
    return ImportTmx(tm_, file);
  }

  std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    TmEntry e;
    // Walks the store in key order until NextKey gives -1. A failed read is reported as a nonfatal
    // failure.
    for (int32_t offset = store_.FirstKey(); offset != -1; offset = store_.NextKey()) {
      EXPECT_TRUE(store_.ReadEntry(e, offset));
      entries.push_back({e.source, e.target, e.type, e.id, e.x, e.y, e.cx, e.cy});
    }
    return entries;
  }

  // The store is closed before its file is removed. Reopening at the same path then gives an empty
  // TM with en-US source, fr-FR target and windows-1252 texts. That is why expected texts in these
  // tests hold single bytes such as \xE9.
  void StartOver() {
    store_.Close();
    std::remove(path_.c_str());
    ASSERT_EQ(store_.Open(path_.c_str(), false, "EN-US", "FR-FR", "windows-1252"),
              OpenResult::kOpened);
  }
};

// Two units, as a TMX document of a given version would hold them.
std::string Document(const std::string& declaration, const std::string& version,
                     const std::string& langAttribute) {
  // The first unit has a tuid and mixed-case tags; the second has no tuid and uppercase tags. So
  // one document checks that case in a language tag does not matter and that a unit without a tuid
  // gets an empty ID. langAttribute is "lang" or "xml:lang", as the version calls for.
  return declaration +
         "<tmx version=\"" + version + "\">\n"
         " <header creationtool=\"OtherTool\" creationtoolversion=\"2\" "
         "datatype=\"plaintext\" segtype=\"sentence\" adminlang=\"en\" "
         "srclang=\"en-US\" o-tmf=\"x\"/>\n"
         " <body>\n"
         "  <tu tuid=\"u1\">\n"
         "   <tuv " + langAttribute + "=\"en-US\"><seg>Caf\xC3\xA9 cr\xC3\xA8me</seg></tuv>\n"
         "   <tuv " + langAttribute + "=\"fr-FR\"><seg>Caf\xC3\xA9 au lait</seg></tuv>\n"
         "  </tu>\n"
         "  <tu>\n"
         "   <tuv " + langAttribute + "=\"EN-US\"><seg>Open</seg></tuv>\n"
         "   <tuv " + langAttribute + "=\"FR-FR\"><seg>Ouvrir</seg></tuv>\n"
         "  </tu>\n"
         " </body>\n"
         "</tmx>\n";
}

TEST_F(ImportTmxTest, VersionsAndEncodingsOtherToolsWrite) {
  // Texts are expected as windows-1252 bytes, the TM's encoding, whatever encoding the file itself
  // was written in.
  const std::vector<Entry> expected = {
      {"Caf\xE9 cr\xE8me", "Caf\xE9 au lait", "", "u1"}, {"Open", "Ouvrir", "", ""}};
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string latin1 = Document("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n",
                                      "1.3", "xml:lang");
  // Only the lead byte C3 occurs here, so 0xC0 joined with the continuation's low six bits gives
  // the Latin-1 byte. For example, C3 A8 becomes 0xC0 | 0x28 = 0xE8.
  std::string latin1Bytes;  // the document's é and è as one byte each
  for (size_t i = 0; i < latin1.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(latin1[i]);
    latin1Bytes += c == 0xC3 ? static_cast<char>(0xC0 | (latin1[++i] & 0x3F))
                             : static_cast<char>(c);
  }
  std::string windows1252 = latin1Bytes;
  // Ten is the length of "ISO-8859-1". Only the declaration changes: é and è have the same single
  // byte in both encodings.
  windows1252.replace(windows1252.find("ISO-8859-1"), 10, "windows-1252");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"TMX 1.1, lang", Document(utf8, "1.1", "lang")},
      {"TMX 1.2, UTF-8 with a mark", "\xEF\xBB\xBF" + Document(utf8, "1.2", "lang")},
      {"TMX 1.4b, no declaration", Document("", "1.4", "xml:lang")},
      {"UTF-16 little-endian",
       Utf16(Document("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n", "1.4", "xml:lang"),
             true)},
      {"UTF-16 big-endian",
       Utf16(Document("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n", "1.4", "xml:lang"),
             false)},
      {"UCS-2 as this program declares it",
       Utf16(Document("<?xml version='1.0' encoding='iso-10646-ucs-2' ?>\n", "1.1", "lang"),
             true)},
      {"ISO-8859-1", latin1Bytes},
      {"windows-1252", windows1252},
  };
  // Each case starts from an empty TM, so the two entries counted and compared come from that case
  // alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    const ImportReport report = Import(c.bytes);
    ASSERT_EQ(report.result, ImportResult::kDone) << report.detail;
    EXPECT_EQ(report.counts.read, 2);
    EXPECT_EQ(report.counts.added, 2);
    EXPECT_EQ(Entries(), expected);
  }
}

TEST_F(ImportTmxTest, VariantsAreChosenByLanguage) {
  // A null source means the unit is expected to be skipped and nothing stored. Otherwise exactly
  // one entry, with that source and target, is expected.
  const struct {
    const char* name;
    const char* variants;
    const char* source;  // null: skipped
    const char* target;
  } cases[] = {
      {"exact, other case and separator",
       "<tuv xml:lang='en_us'><seg>a one</seg></tuv><tuv lang='Fr-fR'><seg>un</seg></tuv>",
       "a one", "un"},
      {"exact before language alone",
       "<tuv xml:lang='en'><seg>b general</seg></tuv><tuv xml:lang='en-US'><seg>b "
       "exact</seg></tuv><tuv xml:lang='fr'><seg>b fr</seg></tuv>",
       "b exact", "b fr"},
      {"other region is not taken",
       "<tuv xml:lang='en-GB'><seg>c colour</seg></tuv><tuv xml:lang='fr-FR'><seg>c</seg></tuv>",
       nullptr, nullptr},
      {"source only",
       "<tuv xml:lang='en-US'><seg>d alone</seg></tuv>", nullptr, nullptr},
      {"the language alone serves a regional TM",
       "<tuv xml:lang='en'><seg>f en</seg></tuv><tuv xml:lang='fr'><seg>f fr</seg></tuv>",
       "f en", "f fr"},
      {"third language beside",
       "<tuv xml:lang='de-DE'><seg>e de</seg></tuv><tuv xml:lang='fr-FR'><seg>e "
       "fr</seg></tuv><tuv xml:lang='en-US'><seg>e en</seg></tuv>",
       "e en", "e fr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    // Each case's variants are wrapped in a minimal document: an empty header and a single unit.
    const ImportReport report =
        Import(std::string("<tmx version='1.4'><header/><body><tu>") + c.variants +
               "</tu></body></tmx>");
    ASSERT_EQ(report.result, ImportResult::kDone);
    EXPECT_EQ(report.counts.read, 1);
    // Every case reads one unit, and it is skipped exactly when the case expects no pair.
    EXPECT_EQ(report.counts.skipped, c.source ? 0 : 1);
    if (c.source) {
      EXPECT_EQ(Entries(), (std::vector<Entry>{{c.source, c.target, "", ""}}));
    } else {
      EXPECT_TRUE(Entries().empty());
    }
  }
}

// A TM's languages by their real tags: a language-only TM takes regional
// variants, a script-tagged TM the regions written in its script only.
TEST_F(ImportTmxTest, TmsOfAnyLanguageTagTakeTheirVariants) {
  // One unit carries six variants, so each TM below picks a different target from the same file.
  const std::string document =
      "<tmx version='1.4'><header/><body>"
      "<tu><tuv xml:lang='en-us'><seg>Open</seg></tuv><tuv xml:lang='de-de'><seg>\xC3\x96" "ffnen"
      "</seg></tuv><tuv xml:lang='zh-CN'><seg>\xE6\x89\x93\xE5\xBC\x80</seg></tuv>"
      "<tuv xml:lang='zh-TW'><seg>\xE9\x96\x8B\xE5\x95\x9F</seg></tuv>"
      "<tuv xml:lang='sr-RS'><seg>\xD0\x9E\xD1\x82\xD0\xB2\xD0\xBE\xD1\x80\xD0\xB8</seg></tuv>"
      "<tuv xml:lang='sr-Latn-RS'><seg>Otvori</seg></tuv></tu></body></tmx>";
  // A null expected text means the unit is skipped. An en-GB TM finds neither an en-GB nor a bare
  // en variant here.
  const struct {
    const char* source;
    const char* target;
    const char* expected;  // null: skipped
  } cases[] = {
      {"EN", "DE", "\xC3\x96" "ffnen"},
      {"EN-US", "ZH-HANS", "\xE6\x89\x93\xE5\xBC\x80"},
      {"EN-US", "ZH-HANT", "\xE9\x96\x8B\xE5\x95\x9F"},
      {"EN-US", "SR-LATN", "Otvori"},
      {"EN-US", "SR", "\xD0\x9E\xD1\x82\xD0\xB2\xD0\xBE\xD1\x80\xD0\xB8"},
      {"EN-GB", "DE", nullptr},
  };
  // The file is written once and imported into each TM in turn.
  const std::string file = dir_.File("languages.tmx");
  WriteBytes(file, ToBytes(document));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.target);
    // Each case opens its own store, in UTF-8 so the Chinese and Cyrillic texts can be held. Its
    // path is built from its languages, so no two cases share a file.
    FileTm storeTm;
    TmStore& store = storeTm.store();
    const std::string path = dir_.File(std::string(c.target) + c.source + ".vrx");
    ASSERT_EQ(store.Open(path.c_str(), false, c.source, c.target, "UTF-8"),
              OpenResult::kOpened);
    const ImportReport report = ImportTmx(storeTm, file);
    ASSERT_EQ(report.result, ImportResult::kDone);
    EXPECT_EQ(report.counts.added, c.expected ? 1 : 0);
    EXPECT_EQ(report.counts.skipped, c.expected ? 0 : 1);
    TmEntry entry;
    if (c.expected) {
      // With one unit and one entry added, the first key is that entry.
      ASSERT_TRUE(store.ReadEntry(entry, store.FirstKey()));
      EXPECT_EQ(entry.target, c.expected);
    }
  }
}

// Nothing of a unit is altered or dropped without a word: every
// translation becomes an entry, several texts in the source language and
// several segments in one variant are counted, and a code that stands for
// white space keeps that space.
TEST_F(ImportTmxTest, EveryTranslationIsKeptOrCounted) {
  // The four units check, in order: two targets giving two entries; a source variant of two
  // segments; two bare en sources, of which the first is kept; and ph codes that hold white space.
  const ImportReport report = Import(
      "<tmx version='1.4'><header/><body>\n"
      "<tu><tuv xml:lang='en-US'><seg>Hello World</seg></tuv>"
      "<tuv xml:lang='fr-FR'><seg>Bonjour le monde</seg></tuv>"
      "<tuv xml:lang='fr-FR'><seg>Bonjour tout le monde</seg></tuv></tu>\n"
      "<tu><tuv xml:lang='en-US'><seg>Two</seg><seg>segments</seg></tuv>"
      "<tuv xml:lang='fr-FR'><seg>Deux</seg></tuv></tu>\n"
      "<tu><tuv xml:lang='en'><seg>Colour</seg></tuv><tuv xml:lang='en'><seg>Color</seg>"
      "</tuv><tuv xml:lang='fr-FR'><seg>Couleur</seg></tuv></tu>\n"
      "<tu><tuv xml:lang='en-US'><seg>detector.<ph x='1'>\n</ph><ph x='2'>\n</ph>2."
      "<ph x='3'>\t</ph>Touch Retry.<ph>&lt;br/&gt;</ph></seg></tuv>"
      "<tuv xml:lang='fr-FR'><seg>d\xC3\xA9tecteur.<ph>&#xD;\n</ph>2.</seg></tuv></tu>\n"
      "</body></tmx>");
  ASSERT_EQ(report.result, ImportResult::kDone);
  // Four units are read and four entries added, as the list below shows. The first unit gives two
  // entries, and the unit whose source has two segments gives none.
  EXPECT_EQ(report.counts.read, 4);
  EXPECT_EQ(report.counts.added, 4);
  EXPECT_EQ(report.counts.severalTargets, 1);
  EXPECT_EQ(report.counts.severalSegments, 1);
  EXPECT_EQ(report.counts.severalSources, 1);
  // A ph holding a newline or a tab keeps it, while the ph holding an escaped br tag is dropped.
  // In the target, &#xD; before a newline gives \r\n.
  EXPECT_EQ(Entries(), (std::vector<Entry>{
                           {"Hello World", "Bonjour le monde", "", ""},
                           {"Hello World", "Bonjour tout le monde", "", ""},
                           {"Colour", "Couleur", "", ""},
                           {"detector.\n\n2.\tTouch Retry.", "d\xE9tecteur.\r\n2.", "", ""},
                       }));
  // The report's wording, including "1 units", is matched literally, so rewording the report
  // breaks these finds.
  const std::string text = ImportReportText(report, "f.tmx", "windows-1252");
  EXPECT_NE(text.find("1 units hold a variant of more than one segment"), std::string::npos)
      << text;
  EXPECT_NE(text.find("1 units hold more than one translation"), std::string::npos);
  EXPECT_NE(text.find("1 units hold more than one text in the TM's source language"),
            std::string::npos);
}

// The text of a segment is what a translator reads: <hi> is kept, the
// native codes and what a <sub> holds are not; references are decoded.
TEST_F(ImportTmxTest, SegmentTextLeavesInlineCodesOut) {
  // The contents of bpt, ept, it, ut and ph are dropped, and so is the sub inside the ph. The hi
  // tags go, but their text stays, nested or not.
  const ImportReport report = Import(
      "<tmx version='1.4'><header/><body><tu>"
      "<tuv xml:lang='en-US'><seg>Click <bpt i='1'>&lt;b&gt;</bpt>here<ept "
      "i='1'>&lt;/b&gt;</ept> or <ph>{0}<sub>note <hi>in</hi> sub</sub></ph> <hi "
      "type='x'>now <hi>too</hi></hi><it pos='begin'>&lt;i&gt;</it>"
      "<ut>old</ut>.</seg></tuv>"
      "<tuv xml:lang='fr-FR'><seg>&#233;t&#xE9; &amp; &lt;&#x20AC;&gt; "
      "&apos;q&quot;</seg></tuv>"
      "</tu></body></tmx>");
  ASSERT_EQ(report.result, ImportResult::kDone);
  // The two spaces after "or" are the spaces on either side of the dropped ph. Decimal and hex
  // character references and the predefined entities are decoded, then stored in windows-1252,
  // where the euro sign is 0x80.
  EXPECT_EQ(Entries(), (std::vector<Entry>{{"Click here or  now too.",
                                            "\xE9t\xE9 & <\x80> 'q\"", "", ""}}));
}

TEST_F(ImportTmxTest, IdTypeAndPositionComeBack) {
  // The first unit uses the x- prefixed property names, the second the plain ones. "1;-2;30;4"
  // gives x, y, cx and cy in that order. "bad" is no such list, so that entry keeps -1 in all four
  // places.
  const ImportReport report = Import(
      "<tmx version='1.4'><header creationtool='Tarvenna'/><body>"
      "<tu tuid='ID_OPEN'><prop type='x-tarvenna-type'>menu</prop>"
      "<prop type='x-tarvenna-coord'>1;-2;30;4</prop>"
      "<tuv xml:lang='en-US'><seg>Open</seg></tuv><tuv xml:lang='fr-FR'><seg>Ouvrir"
      "</seg></tuv></tu>"
      "<tu tuid='2'><prop type='type'>button</prop><prop type='coord'>bad</prop>"
      "<tuv xml:lang='en-US'><seg>Close</seg></tuv><tuv xml:lang='fr-FR'><seg>Fermer"
      "</seg></tuv></tu>"
      "</body></tmx>");
  ASSERT_EQ(report.result, ImportResult::kDone);
  EXPECT_EQ(Entries(), (std::vector<Entry>{{"Open", "Ouvrir", "menu", "ID_OPEN", 1, -2, 30, 4},
                                           {"Close", "Fermer", "button", "2"}}));
}

// An export followed by an import gives every entry back, in both versions.
TEST_F(ImportTmxTest, ExportThenImportGivesEveryEntryBack) {
  // The texts hold XML's special characters, a CDATA end marker, a tab, a newline, windows-1252
  // bytes above 0x7F, and negative and large coordinates. Both exports must escape all of it and
  // the import must undo it.
  const std::vector<Entry> entries = {
      {"Open the file", "Ouvrir le fichier", "menu", "", 1, 2, 3, 4},
      {"Save <as> & \"quoted\" 'it'", "Enregistrer \x96 \x80 \x93x\x94", "", "K'2"},
      {"Caf\xE9 ]]> tab\there", "lines\ntwo", "a&b", "id \"7\"", 0, -7, 9999, -999},
      {"Third entry", "Troisi\xE8me", "", "", -5, 1, 1, 1},
      {"The ID is its place", "L'ID", "", "5"},
  };
  for (const auto& e : entries) {
    ASSERT_EQ(store_.AddEntry(e.source.c_str(), e.target.c_str(), e.type.c_str(),
                              e.id.c_str(), e.x, e.y, e.cx, e.cy),
              AddOutcome::kAdded);
  }
  ASSERT_TRUE(store_.SaveIndex());
  const std::string tmx11 = dir_.File("out11.tmx"), tmx14 = dir_.File("out14.tmx");
  ASSERT_TRUE(ExportTmx(tm_, tmx11, "Tarvenna", "1.00", true).ok());
  ASSERT_TRUE(ExportTmx14(tm_, tmx14, "Tarvenna", "1.00", true).ok());
  // The 1.4 file is imported first. StartOver empties the TM before each import, so each file is
  // checked alone.
  for (const std::string& file : {tmx14, tmx11}) {
    SCOPED_TRACE(file);
    StartOver();
    const ImportReport report = ImportTmx(tm_, file);
    ASSERT_EQ(report.result, ImportResult::kDone);
    std::vector<Entry> expected = entries;
    // TMX 1.1 numbers the units without an ID in their tuid, so an ID that
    // is the entry's own place cannot be told from the number.
    if (file == tmx11) expected.back().id = "";
    EXPECT_EQ(Entries(), expected);
  }
}

TEST_F(ImportTmxTest, TextsTheTmCannotHoldAreRefusedAndCounted) {
  const ImportReport report = Import(
      "<tmx version='1.4'><header/><body>"
      "<tu><tuv xml:lang='en-US'><seg>Chinese</seg></tuv><tuv xml:lang='fr-FR'><seg>"
      "\xE4\xB8\xAD\xE6\x96\x87</seg></tuv></tu>"
      "<tu><tuv xml:lang='en-US'><seg>French</seg></tuv><tuv xml:lang='fr-FR'><seg>"
      "Fran\xC3\xA7" "ais</seg></tuv></tu>"
      "</body></tmx>");
  ASSERT_EQ(report.result, ImportResult::kDone);
  EXPECT_EQ(report.counts.read, 2);
  EXPECT_EQ(report.counts.added, 1);
  EXPECT_EQ(report.counts.failed, 1);
  EXPECT_EQ(report.counts.unrepresentable, 1);
  EXPECT_EQ(Entries(), (std::vector<Entry>{{"French", "Fran\xE7" "ais", "", ""}}));
}

// A file that breaks off, or is no TMX, or declares entities of its own,
// adds nothing, even after units that were fine; the report says where.
TEST_F(ImportTmxTest, ABrokenFileAddsNothing) {
  // One entry is saved and the file's bytes are kept. After every case they show that the TM, on
  // disk and in memory, is untouched.
  ASSERT_EQ(store_.AddEntry("Kept", "Gard\xE9", "", "", -1, -1, -1, -1),
            AddOutcome::kAdded);
  ASSERT_TRUE(store_.SaveIndex());
  const Bytes saved = ReadBytes(path_);
  std::string units;
  // 5000 good units come before each failure, so the import must discard what it already read.
  // Each text differs by its letter and number.
  for (int i = 0; i < 5000; ++i) {
    units += "<tu><tuv xml:lang='en-US'><seg>Unit " + std::string(1, 'a' + i % 26) +
             std::to_string(i) + " here</seg></tuv><tuv xml:lang='fr-FR'><seg>x</seg>"
             "</tuv></tu>\n";
  }
  // Line and column give where reading stopped. In the nesting case, tmx is depth 1 and body depth
  // 2, so the 63rd <x> is depth 65. It begins after the 34-character prefix and 62 earlier <x> of
  // three characters each, at column 34 + 186 + 1 = 221.
  const struct {
    const char* name;
    std::string bytes;
    // For the unit of 20,000 variants, the 10,001st <tuv/> begins after 38 characters and 10,000
    // variants of six each, at column 60039. For the long attribute, column 20 is where <header
    // begins.
    uint64_t line, column;
    const char* detail;
  } cases[] = {
      {"not well-formed",
       "<tmx version='1.4'><header/><body>\n" + units + "<tu><tuv xml:lang='en-US'>"
       "<seg>Broken</tuv></tu>\n</body></tmx>",
       5002, 40, "mismatched tag"},
      {"cut short", "<tmx version='1.4'><header/><body>\n" + units, 5002, 1,
       "no element found"},
      {"not TMX", "<?xml version='1.0'?>\n<xliff version='1.2'><file/></xliff>", 2, 1,
       "this is no TMX document: its root element is <xliff>, not <tmx>"},
      {"billion laughs",
       "<!DOCTYPE tmx [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;'>]>\n"
       "<tmx version='1.4'><header/><body><tu><tuv xml:lang='en-US'><seg>&b;</seg></tuv>"
       "</tu></body></tmx>",
       1, 27,
       "the document declares entities of its own, which a TMX document does not "
       "need; they are not read"},
      {"no XML at all", "Source\tTarget\n", 1, 1, "syntax error"},
      // What only a DTD declares is never read: dropped, the entity would
      // turn "Open&nbsp;the file" into "Openthe file".
      {"an entity only its DTD declares",
       "<?xml version='1.0'?>\n<!DOCTYPE tmx SYSTEM 'tmx14.dtd'>\n<tmx version='1.4'>"
       "<header/><body>\n<tu><tuv xml:lang='en-US'><seg>Open&nbsp;the file</seg></tuv>"
       "<tuv xml:lang='fr-FR'><seg>x</seg></tuv></tu></body></tmx>",
       4, 36, "the document uses the entity &nbsp; which only its DTD declares, and a "
              "DTD is never read"},
      // Expat would make another character of half a surrogate pair.
      {"an unpaired UTF-16 surrogate",
       Utf16("<tmx version='1.4'><header/><body>\n<tu><tuv xml:lang='en-US'><seg>a",
             true) + std::string("\x00\xD8", 2) +
           Utf16("b</seg></tuv></tu></body></tmx>", true).substr(2),
       2, 33, "an unpaired UTF-16 surrogate"},
      // Bounds no TMX document comes near keep time and memory bounded.
      {"a 2 MB attribute",
       "<tmx version='1.4'><header a='" + std::string(2 << 20, 'x') + "'/></tmx>", 1, 20,
       "a tag, comment or other piece of markup longer than 1 MB, which no TMX "
       "document needs"},
      {"elements nested 100 deep",
       "<tmx version='1.4'><header/><body>" + Repeated("<x>", 100), 1, 221,
       "elements nested more than 64 deep, which no TMX document needs"},
      {"a unit of 20,000 variants",
       "<tmx version='1.4'><header/><body><tu>" + Repeated("<tuv/>", 20000), 1, 60039,
       "a unit with more than 10000 variants or properties, which no TMX document "
       "needs"},
  };
  // There is no StartOver in this loop: every case imports into the same TM, which must still hold
  // only the saved entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportReport report = Import(c.bytes);
    EXPECT_EQ(report.result, ImportResult::kMalformed);
    EXPECT_EQ(report.line, c.line);
    EXPECT_EQ(report.column, c.column);
    EXPECT_EQ(report.detail, c.detail);
    EXPECT_EQ(report.counts.added, 0);
    // One entry, no unsaved changes and identical file bytes together show the failed import wrote
    // nothing, in memory or on disk.
    EXPECT_EQ(store_.EntryCount(), 1);
    EXPECT_FALSE(store_.HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(path_), saved);
  }
}

// Nothing outside the file is ever read: an external entity names a file
// that would be read into the text if it were.
TEST_F(ImportTmxTest, NothingOutsideTheFileIsRead) {
  // The file holds a marker text that would appear in the segment if the external entity were
  // read.
  const std::string secret = dir_.File("secret.txt");
  WriteBytes(secret, ToBytes("SECRET"));
  const ImportReport report = Import(
      "<!DOCTYPE tmx SYSTEM '" + dir_.File("tmx14.dtd") +
      "' [<!ENTITY s SYSTEM 'file://" + secret + "'>]>\n"
      "<tmx version='1.4'><header/><body><tu><tuv xml:lang='en-US'><seg>Read &s;"
      "</seg></tuv><tuv xml:lang='fr-FR'><seg>x</seg></tuv></tu></body></tmx>");
  // The external entity makes the document malformed, and no entry is added at all.
  EXPECT_EQ(report.result, ImportResult::kMalformed);
  EXPECT_EQ(store_.EntryCount(), 0);
}

}  // namespace
