// Pre-translating PO catalogs: msgstr filled, fuzzy flag and previous
// msgid below 100 %, plural and translated messages left alone, every
// other byte as it was; gettext's msgfmt --check takes what was written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/documents/document_fixture.h"

namespace {

// One message per case: an empty msgstr with an exact hit, and a c-format msgid whose TM source
// lacks "the". Then an already translated message with context, a plural, a msgid split over two
// string lines, and an obsolete "#~" entry.
const char kCatalog[] =
    "# French translation.\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n"
    "\n"
    "#: src/a.c:1\n"
    "msgid \"Open the file\"\n"
    "msgstr \"\"\n"
    "\n"
    "#: src/a.c:2\n"
    "#, c-format\n"
    "msgid \"Delete %d files from the folder\"\n"
    "msgstr \"\"\n"
    "\n"
    "msgctxt \"menu\"\n"
    "msgid \"Save the file\"\n"
    "msgstr \"Sauver\"\n"
    "\n"
    "msgid \"One file\"\n"
    "msgid_plural \"%d files\"\n"
    "msgstr[0] \"\"\n"
    "msgstr[1] \"\"\n"
    "\n"
    "msgctxt \"button\"\n"
    "msgid \"\"\n"
    "\"Open \"\n"
    "\"now\"\n"
    "msgstr \"\"\n"
    "\n"
    "#~ msgid \"Old\"\n"
    "#~ msgstr \"Vieux\"\n";

class PoTest : public DocumentTest {
 protected:
  void SetUp() override {
    // The TM's sources match the catalog exactly, except that "Delete %d files from folder" lacks
    // "the". "Open now" is what the split msgid "Open " "now" joins to, and its target holds
    // quotes that must be escaped.
    MakeTm({{"Open the file", "Ouvrir le fichier"},
            {"Delete %d files from folder", "Supprimer %d fichiers du dossier"},
            {"Save the file", "Enregistrer le fichier"},
            {"One file", "Un fichier"},
            {"Open now", "Ouvrir \"maintenant\""}});
  }

  // Replaces the first occurrence of `from`. A missing one is reported as a test failure.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  }
};

TEST_F(PoTest, FillsMessagesAsMsgmergeWouldMarkThem) {
  PretranslationReport report;
  const std::string written = Pretranslate(kCatalog, {}, &report, "fr.po");
  // Only the empty msgstr changes; comments, contexts and blank lines stay the same bytes.
  std::string expected = Replaced(kCatalog, "msgid \"Open the file\"\nmsgstr \"\"",
                                  "msgid \"Open the file\"\nmsgstr \"Ouvrir le fichier\"");
  // The fuzzy hit puts "fuzzy" before the existing c-format flag. It also gains a "#|" line
  // holding the TM source the hit came from.
  expected = Replaced(expected,
                      "#, c-format\nmsgid \"Delete %d files from the folder\"\nmsgstr \"\"",
                      "#, fuzzy, c-format\n#| msgid \"Delete %d files from folder\"\n"
                      "msgid \"Delete %d files from the folder\"\n"
                      "msgstr \"Supprimer %d fichiers du dossier\"");
  // A msgid over several lines is one text; the filled msgstr escapes its
  // quotes.
  expected = Replaced(expected, "\"now\"\nmsgstr \"\"",
                      "\"now\"\nmsgstr \"Ouvrir \\\"maintenant\\\"\"");
  EXPECT_EQ(written, expected);
  // Filled: Open the file, Delete…, and Open now, so 3. The one translated message is "Save the
  // file", whose "Sauver" is kept.
  EXPECT_EQ(report.filled, 3);
  EXPECT_EQ(report.translated, 1);
  EXPECT_EQ(report.plural, 1);
  // The plural message counts in its band (it is work to quote), unfilled.
  EXPECT_EQ(report.bands[0].units, 3);
  EXPECT_EQ(report.bands[2].units, 1);  // 85-94 %: 90 %

  const std::string out = dir_.File("filled.po");
  WriteBytes(out, ToBytes(written));
  // RunCheck returns 0 on Windows without running msgfmt, so there only the byte comparison above
  // checks the output.
  EXPECT_EQ(RunCheck("msgfmt --check -o /dev/null '" + out + "'"), 0);
}

// A text the catalog repeats (in two contexts) is filled alike each time.
TEST_F(PoTest, ARepeatedTextIsFilledEachTime) {
  PretranslationReport report;
  const std::string catalog =
      "msgctxt \"menu\"\nmsgid \"Open the file\"\nmsgstr \"\"\n\n"
      "msgctxt \"button\"\nmsgid \"Open the file\"\nmsgstr \"\"\n";
  // The same msgid under two contexts: both are filled and both counted in band 0.
  EXPECT_EQ(Pretranslate(catalog, {}, &report),
            "msgctxt \"menu\"\nmsgid \"Open the file\"\nmsgstr \"Ouvrir le fichier\"\n\n"
            "msgctxt \"button\"\nmsgid \"Open the file\"\nmsgstr \"Ouvrir le fichier\"\n");
  EXPECT_EQ(report.filled, 2);
  EXPECT_EQ(report.bands[0].units, 2);
}

// A format string whose hit holds other placeholders is filled, but fuzzy,
// so that it is never compiled unreviewed.
TEST_F(PoTest, AFormatStringWithOtherPlaceholdersIsFuzzy) {
  tm_.Close();
  // The new TM's only target has %s where its source has %d, so the hit is exact but fuzzy.
  MakeTm({{"Delete %d files", "Supprimer %s fichiers"}});
  const std::string written = Pretranslate(
      "#, c-format\nmsgid \"Delete %d files\"\nmsgstr \"\"\n");
  EXPECT_EQ(written,
            "#, fuzzy, c-format\n#| msgid \"Delete %d files\"\nmsgid \"Delete %d files\"\n"
            "msgstr \"Supprimer %s fichiers\"\n");
}

TEST_F(PoTest, ATemplateWithoutHitsComesOutIdenticalAndFilledOneSaysUtf8) {
  // A template with CRLF line ends and charset=CHARSET. With no hit it comes out byte for byte.
  // Once a message is filled, the header says UTF-8 and the CRLF ends stay.
  const std::string pot =
      "msgid \"\"\r\nmsgstr \"\"\r\n\"Content-Type: text/plain; charset=CHARSET\\n\"\r\n\r\n"
      "msgid \"Nothing like it\"\r\nmsgstr \"\"\r\n\r\n"
      "msgid \"Save the file\"\r\nmsgstr \"\"\r\n";
  tm_.Close();
  MakeTm({{"Unrelated", "Sans rapport"}});
  EXPECT_EQ(Pretranslate(pot), pot);
  tm_.Close();
  MakeTm({{"Save the file", "Enregistrer le fichier \xC3\xA0 jamais"}});
  EXPECT_EQ(Pretranslate(pot),
            "msgid \"\"\r\nmsgstr \"\"\r\n\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n\r\n"
            "msgid \"Nothing like it\"\r\nmsgstr \"\"\r\n\r\n"
            "msgid \"Save the file\"\r\nmsgstr \"Enregistrer le fichier \xC3\xA0 jamais\"\r\n");
}

// A catalog in another charset than UTF-8 is read and filled in it; a hit
// the charset cannot hold is left out, and counted.
TEST_F(PoTest, ACatalogInALegacyCharsetIsFilledInIt) {
  tm_.Close();
  // The TM is UTF-8. "Café crème" fits ISO-8859-1 and is written with the bytes 0xE9 and 0xE8. The
  // euro sign does not fit, so "Price" stays empty and counts in documentUnheld.
  MakeTm({{"Coffee", "Caf\xC3\xA9 cr\xC3\xA8me"}, {"Price", "Prix en \xE2\x82\xAC"}});
  const std::string latin1 =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
      "msgid \"Coffee\"\nmsgstr \"\"\n\nmsgid \"Price\"\nmsgstr \"\"\n";
  PretranslationReport report;
  EXPECT_EQ(Pretranslate(latin1, {}, &report),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
            "msgid \"Coffee\"\nmsgstr \"Caf\xE9 cr\xE8me\"\n\nmsgid \"Price\"\nmsgstr \"\"\n");
  EXPECT_EQ(report.filled, 1);
  EXPECT_EQ(report.documentUnheld, 1);
}

TEST_F(PoTest, WhatCannotBeFilledIsSaid) {
  const std::string japanese = dir_.File("ja.po"), broken = dir_.File("broken.po");
  WriteBytes(japanese, ToBytes("msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                               "charset=Shift_JIS\\n\"\n\nmsgid \"a\"\nmsgstr \"\"\n"));
  WriteBytes(broken, ToBytes("msgid \"a\"\nmsgstr \"\"\nwhat is this\n"));
  std::string why;
  EXPECT_FALSE(ReadTranslatableDocument(Env::Default(), japanese, &why));
  EXPECT_NE(why.find("Shift_JIS"), std::string::npos) << why;
  EXPECT_FALSE(ReadTranslatableDocument(Env::Default(), broken, &why));
  EXPECT_NE(why.find("line 3"), std::string::npos) << why;
}

}  // namespace
