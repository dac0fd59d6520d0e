// Pre-translating XLIFF 1.2: what is filled and how (target, state,
// state-qualifier, alt-trans), what is only offered or left alone, and
// that every other byte stays as it was, in any encoding and line end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/documents/document_fixture.h"

namespace {

// Tests XLIFF 1.2 pre-translation through the DocumentTest fixture: SetUp fills a TM with four
// pairs, each test runs Pretranslate on kDocument or a variant of it, and the bytes written are
// compared whole with an expected text built from kDocument by With and Replaced. The six units of
// kDocument cover the cases: an empty unit with an exact hit, a state="new" target copying its
// source whose hit differs only in a number, an already translated unit, a source with a g inline
// code, a unit inside a translate="no" group, and a source with no hit. Other tests vary the
// options, re-encode the document as UTF-16 with CR LF, feed unreadable files, and check the
// output with xmllint against the strict schema when the schemas are at hand.
const char kDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
    "  <file original=\"ui\" source-language=\"en\" target-language=\"fr\" "
    "datatype=\"plaintext\">\n"
    "    <body>\n"
    "      <trans-unit id=\"1\">\n"
    "        <source>Open the file</source>\n"
    "      </trans-unit>\n"
    "      <trans-unit id=\"2\">\n"
    "        <source>Delete 12 files from the folder</source>\n"
    "        <target state=\"new\">Delete 12 files from the folder</target>\n"
    "        <note>A copy of the source, not a translation</note>\n"
    "      </trans-unit>\n"
    "      <trans-unit id=\"3\">\n"
    "        <source>Save the file</source>\n"
    "        <target state=\"translated\">Sauver le fichier</target>\n"
    "      </trans-unit>\n"
    "      <trans-unit id=\"4\">\n"
    "        <source>Click <g id=\"1\">Open</g> now</source>\n"
    "      </trans-unit>\n"
    "      <group translate=\"no\">\n"
    "        <trans-unit id=\"5\">\n"
    "          <source>Open the file</source>\n"
    "        </trans-unit>\n"
    "      </group>\n"
    "      <trans-unit id=\"6\">\n"
    "        <source>Nothing like it &amp; more</source>\n"
    "      </trans-unit>\n"
    "    </body>\n"
    "  </file>\n"
    "</xliff>\n";

class Xliff1Test : public DocumentTest {
 protected:
  // The TM every test starts from; a test that needs no hits closes tm_ and makes another.
  void SetUp() override {
    // "Delete 3 files" differs from unit 2's "Delete 12 files" only in the number, and "Click Open
    // now" is unit 4's source text without its g element.
    MakeTm({{"Open the file", "Ouvrir le fichier"},
            {"Delete 3 files from the folder", "Supprimer 3 fichiers du dossier"},
            {"Save the file", "Enregistrer le fichier"},
            {"Click Open now", "Cliquez sur Ouvrir maintenant"}});
  }

  // The document with `inserted` put after the first `after`, and `from`
  // replaced by `to`.
  static std::string With(std::string text, const std::string& after, const std::string& inserted) {
    // find takes the first occurrence, so "<source>Open the file</source>" picks unit 1, not unit
    // 5 in the untranslatable group.
    const size_t at = text.find(after);
    // EXPECT_NE only records the failure; the test goes on with the result of insert.
    EXPECT_NE(at, std::string::npos) << after;
    return text.insert(at + after.size(), inserted);
  }
  // Replaces only the first occurrence of `from`, found as in With.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  }
};

// The whole output is compared, so every byte outside the expected insertions, such as unit 3's
// existing target and the untouched unit 6, must come out as it went in.
TEST_F(Xliff1Test, FillsWhatTheTmAnswersAndChangesNothingElse) {
  PretranslationReport report;
  // Default options, a report to fill, and the name "ui.xlf" for the written document.
  const std::string written = Pretranslate(kDocument, {}, &report, "ui.xlf");
  // Unit 1 gets its target, state and state-qualifier directly after its source, then the hit
  // itself as an alt-trans of quality 100.
  std::string expected = With(
      kDocument, "<source>Open the file</source>",
      "\n        <target state=\"translated\" state-qualifier=\"exact-match\">Ouvrir le "
      "fichier</target>"
      "\n        <alt-trans match-quality=\"100\" origin=\"Tarvenna TM\"><source>Open the "
      "file</source><target>Ouvrir le fichier</target></alt-trans>");
  // The copy of the source in a new target is replaced; the hit, adapted
  // to the unit's number, goes beside it, after the unit's note.
  expected = Replaced(expected,
                      "<target state=\"new\">Delete 12 files from the folder</target>",
                      "<target state=\"needs-review-translation\" state-qualifier=\"fuzzy-match\">"
                      "Supprimer 12 fichiers du dossier</target>");
  // The alt-trans follows the note rather than the target, and carries a note giving the text
  // after the number 3 was replaced by 12.
  expected = With(expected, "<note>A copy of the source, not a translation</note>",
                  "\n        <alt-trans match-quality=\"99\" origin=\"Tarvenna TM\"><source>Delete 3 "
                  "files from the folder</source><target>Supprimer 3 fichiers du "
                  "dossier</target><note from=\"Tarvenna TM\">Numbers adapted to the source: "
                  "Supprimer 12 fichiers du dossier</note></alt-trans>");
  // Inline codes: a candidate only.
  expected = With(expected, "<source>Click <g id=\"1\">Open</g> now</source>",
                  "\n        <alt-trans match-quality=\"100\" origin=\"Tarvenna TM\"><source>Click "
                  "Open now</source><target>Cliquez sur Ouvrir maintenant</target></alt-trans>");
  // Unit 3 had a translated target and the default options leave it as it was, although the TM
  // holds "Enregistrer le fichier" for it.
  EXPECT_EQ(written, expected);

  // Six counts every trans-unit, the one in the translate="no" group too, which is counted apart
  // as not translatable.
  EXPECT_EQ(report.units, 6);
  // Filled are units 1 and 2; unit 4, with its inline code, is only offered.
  EXPECT_EQ(report.filled, 2);
  EXPECT_EQ(report.offered, 1);
  EXPECT_EQ(report.adapted, 1);
  EXPECT_EQ(report.translated, 1);
  EXPECT_EQ(report.inlineCodes, 1);
  EXPECT_EQ(report.notTranslatable, 1);
  // Units 1 and 4 are the 100 % hits: "Open the file" and "Click Open now" are three words each, 3
  // + 3 = 6.
  EXPECT_EQ(report.bands[0].units, 2);  // 100 %
  EXPECT_EQ(report.bands[0].words, 6);
  // Unit 2's 99 % hit falls in the second band, and unit 6, with no hit, in the fifth.
  EXPECT_EQ(report.bands[1].units, 1);  // 95-99 %
  EXPECT_EQ(report.bands[4].units, 1);  // none
}

TEST_F(Xliff1Test, TheOptionsChooseWhatIsFilled) {
  // With exactOnly the exact hit for unit 1 is still filled, but unit 2's fuzzy hit is not.
  PretranslationOptions exact;
  exact.exactOnly = true;
  const std::string exactOnly = Pretranslate(kDocument, exact);
  EXPECT_NE(exactOnly.find("Ouvrir le fichier</target>"), std::string::npos);
  EXPECT_EQ(exactOnly.find("Supprimer 12"), std::string::npos);

  // overwrite lets unit 3's existing "Sauver le fichier" be replaced; reviewExact marks even that
  // exact fill as needing review.
  PretranslationOptions overwrite;
  overwrite.overwrite = true;
  overwrite.reviewExact = true;
  const std::string overwritten = Pretranslate(kDocument, overwrite);
  EXPECT_NE(overwritten.find("<target state=\"needs-review-translation\" "
                             "state-qualifier=\"exact-match\">Enregistrer le fichier</target>"),
            std::string::npos);
  EXPECT_EQ(overwritten.find("Sauver le fichier"), std::string::npos);
}

TEST_F(Xliff1Test, ADocumentWithoutHitsComesOutIdentical) {
  // Builds the same document in UTF-16 little-endian with CR LF line ends; widening each byte with
  // a zero byte only works because kDocument is all ASCII.
  const std::string crlfUtf16 = [] {
    std::string crlf;
    for (char c : std::string(kDocument)) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    // The declared encoding has to agree with the bytes, or the document would say UTF-8 while
    // being UTF-16.
    const std::string declared = "encoding=\"UTF-8\"";
    crlf.replace(crlf.find(declared), declared.size(), "encoding=\"UTF-16\"");
    // The byte-order mark FF FE marks the text as little-endian.
    std::string wide = "\xFF\xFE";
    for (char c : crlf) {
      wide += c;
      wide += '\0';
    }
    return wide;
  }();
  // The fixture's TM would answer units of kDocument, so it is replaced by one whose only pair
  // matches nothing in it.
  tm_.Close();
  MakeTm({{"Unrelated words entirely", "x"}});
  // Both the UTF-8 and the UTF-16 CR LF forms must come back byte for byte.
  EXPECT_EQ(Pretranslate(kDocument), kDocument);
  EXPECT_EQ(Pretranslate(crlfUtf16), crlfUtf16);
}

// A UTF-16 document with CR LF line ends: what is filled is UTF-16 too,
// on lines ended as the document ends them.
TEST_F(Xliff1Test, FillsInTheDocumentsEncodingAndLineEnds) {
  // Widens ASCII text to UTF-16 little-endian, one zero byte after each byte; not valid for other
  // text.
  auto utf16 = [](const std::string& ascii) {
    std::string wide;
    for (char c : ascii) {
      wide += c;
      wide += '\0';
    }
    return wide;
  };
  const std::string document = utf16(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<xliff version=\"1.2\">\r\n"
      "<file original=\"x\" source-language=\"en\" target-language=\"fr\" "
      "datatype=\"plaintext\"><body>\r\n\t<trans-unit id=\"a\">\r\n\t\t<source>Open the "
      "file</source>\r\n\t</trans-unit>\r\n</body></file></xliff>\r\n");
  // The mark FF FE is prepended outside the widened text, as in the expected output.
  const std::string written = Pretranslate("\xFF\xFE" + document);
  // The inserted target and alt-trans each start on a new line ended with CR LF and indented with
  // the two tabs of the source line before them.
  EXPECT_EQ(written, "\xFF\xFE" + utf16(
                         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<xliff "
                         "version=\"1.2\">\r\n<file original=\"x\" source-language=\"en\" "
                         "target-language=\"fr\" datatype=\"plaintext\"><body>\r\n\t<trans-unit "
                         "id=\"a\">\r\n\t\t<source>Open the file</source>\r\n\t\t<target "
                         "state=\"translated\" state-qualifier=\"exact-match\">Ouvrir le "
                         "fichier</target>\r\n\t\t<alt-trans match-quality=\"100\" "
                         "origin=\"Tarvenna TM\"><source>Open the file</source><target>Ouvrir "
                         "le fichier</target></alt-trans>\r\n\t</trans-unit>\r\n</body></file>"
                         "</xliff>\r\n"));
}

// Three files that cannot be read: unclosed elements, whose reason gives a position; well-formed
// XML that is not XLIFF, whose reason names its root <html>; and a file that does not exist, where
// only the refusal is checked.
TEST_F(Xliff1Test, WhatCannotBePretranslatedIsSaid) {
  const std::string broken = dir_.File("broken.xlf"), other = dir_.File("other.xml");
  WriteBytes(broken, ToBytes("<xliff version=\"1.2\"><file><body><trans-unit>"));
  WriteBytes(other, ToBytes("<html><body/></html>"));
  std::string why;
  EXPECT_FALSE(ReadTranslatableDocument(Env::Default(), broken, &why));
  EXPECT_NE(why.find("line 1, column"), std::string::npos) << why;
  EXPECT_FALSE(ReadTranslatableDocument(Env::Default(), other, &why));
  EXPECT_NE(why.find("<html>"), std::string::npos) << why;
  EXPECT_FALSE(ReadTranslatableDocument(Env::Default(), dir_.File("missing.xlf"), &why));
}

// The filled document is valid XLIFF 1.2 (the schema, offline).
TEST_F(Xliff1Test, TheFilledDocumentIsValid) {
  // The schemas and their catalog are optional; without them the test is skipped, not failed.
  const std::string standards = TARVENNA_SHARED_DIR "/standards";
  if (!std::filesystem::exists(PathOf(standards + "/catalog.xml"))) {
    GTEST_SKIP() << "no schemas at " << standards;
  }
  const std::string out = dir_.File("filled.xlf");
  WriteBytes(out, ToBytes(Pretranslate(kDocument)));
  // XML_CATALOG_FILES points xmllint at the local catalog and --nonet forbids fetching from the
  // network, so the schema and what it imports are resolved offline.
  const std::string command = "XML_CATALOG_FILES='" + standards +
                              "/catalog.xml' xmllint --noout --nonet --schema '" + standards +
                              "/xliff-core-1.2-strict.xsd' '" + out + "'";
  EXPECT_EQ(RunCheck(command), 0) << command;
}

}  // namespace
