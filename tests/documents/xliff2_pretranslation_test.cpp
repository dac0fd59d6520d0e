// Pre-translating XLIFF 2: the segment's target and state, the hit in the
// unit's Translation Candidates (a segment given an id to be referred to),
// and nothing else changed; valid against the 2.0 schemas with modules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/documents/document_fixture.h"

namespace {

// Tests XLIFF 2.0 pre-translation: a filled segment gets a target after its source and a state,
// and each hit goes into an mtc:matches block placed at the start of its unit, pointing at the
// segment by id. A segment with no id, as in u2, is given "tarvenna-1" so its match can refer to
// it. u3 is final with a target of its own and is left alone, and u4's ph inline code makes its
// hit a candidate only. The expected text is kDocument edited with Replaced and Matches, so any
// other change fails the comparison; when the schemas are at hand the output is also validated
// with xmllint.
const char kDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" srcLang=\"en\" "
    "trgLang=\"fr\">\n"
    "  <file id=\"f1\">\n"
    "    <unit id=\"u1\">\n"
    "      <segment id=\"s1\">\n"
    "        <source>Open the file</source>\n"
    "      </segment>\n"
    "    </unit>\n"
    "    <unit id=\"u2\">\n"
    "      <notes>\n"
    "        <note>Menu</note>\n"
    "      </notes>\n"
    "      <segment>\n"
    "        <source>Delete 12 files from the folder</source>\n"
    "      </segment>\n"
    "    </unit>\n"
    "    <unit id=\"u3\">\n"
    "      <segment state=\"final\">\n"
    "        <source>Save the file</source>\n"
    "        <target>Sauver</target>\n"
    "      </segment>\n"
    "    </unit>\n"
    "    <unit id=\"u4\">\n"
    "      <originalData>\n"
    "        <data id=\"d1\">{0}</data>\n"
    "      </originalData>\n"
    "      <segment id=\"s4\">\n"
    "        <source>Click <ph id=\"1\" dataRef=\"d1\"/>now</source>\n"
    "      </segment>\n"
    "    </unit>\n"
    "  </file>\n"
    "</xliff>\n";

class Xliff2Test : public DocumentTest {
 protected:
  void SetUp() override {
    MakeTm({{"Open the file", "Ouvrir le fichier"},
            {"Delete 3 files from the folder", "Supprimer 3 fichiers du dossier"},
            {"Save the file", "Enregistrer le fichier"},
            {"Click now", "Cliquez maintenant"}});
  }

  // Replaces only the first occurrence of `from`; a missing one is recorded as a failure and the
  // test goes on.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  }
  // The block as inserted right after a unit's opening tag: a new line and six spaces, then one
  // match whose ref is "#" followed by the segment's id.
  static std::string Matches(const std::string& ref, int quality, const std::string& source,
                             const std::string& target) {
    return "\n      <mtc:matches xmlns:mtc=\"urn:oasis:names:tc:xliff:matches:2.0\"><mtc:match "
           "ref=\"#" + ref + "\" matchQuality=\"" + std::to_string(quality) +
           "\" origin=\"Tarvenna TM\"><source>" + source + "</source><target>" + target +
           "</target></mtc:match></mtc:matches>";
  }
};

TEST_F(Xliff2Test, FillsSegmentsAndOffersEveryHitAsACandidate) {
  PretranslationReport report;
  // Default options, a report to fill, and "ui.xlf" as the document's name.
  const std::string written = Pretranslate(kDocument, {}, &report, "ui.xlf");
  // (The segments first: the candidates repeat their sources.)
  std::string expected = Replaced(kDocument, "<source>Open the file</source>",
                                  "<source>Open the file</source>\n        <target>Ouvrir le "
                                  "fichier</target>");
  // The state is added beside the existing id; an exact hit gives "translated".
  expected = Replaced(expected, "<segment id=\"s1\">", "<segment id=\"s1\" state=\"translated\">");
  expected = Replaced(expected, "<unit id=\"u1\">",
                      "<unit id=\"u1\">" + Matches("s1", 100, "Open the file",
                                                   "Ouvrir le fichier"));
  // The segment of u2 had no id, so the match refers to the one it is given, "tarvenna-1".
  expected = Replaced(expected, "<unit id=\"u2\">",
                      "<unit id=\"u2\">" + Matches("tarvenna-1", 99,
                                                   "Delete 3 files from the folder",
                                                   "Supprimer 3 fichiers du dossier"));
  // The literal "<segment>" followed by the Delete source only matches u2's segment, the one
  // without attributes; its 99 % fill gets state "initial", not "translated".
  expected = Replaced(expected, "<segment>\n        <source>Delete",
                      "<segment id=\"tarvenna-1\" state=\"initial\">\n        <source>Delete");
  // The filled text has the number of the source, 12, where the TM's hit has 3.
  expected = Replaced(expected, "<source>Delete 12 files from the folder</source>",
                      "<source>Delete 12 files from the folder</source>\n        "
                      "<target>Supprimer 12 fichiers du dossier</target>");
  // u4 gets the candidate only: no target and no state are added to its segment.
  expected = Replaced(expected, "<unit id=\"u4\">",
                      "<unit id=\"u4\">" + Matches("s4", 100, "Click now", "Cliquez maintenant"));
  EXPECT_EQ(written, expected);
  // Filled are u1 and u2; u4's hit is offered only.
  EXPECT_EQ(report.filled, 2);
  EXPECT_EQ(report.offered, 1);
  EXPECT_EQ(report.translated, 1);

  const std::string standards = TARVENNA_SHARED_DIR "/standards";
  // Without the schemas the validation is left out and the test still passes on the comparison
  // above.
  if (!std::filesystem::exists(PathOf(standards + "/catalog.xml"))) return;
  const std::string out = dir_.File("filled.xlf");
  WriteBytes(out, ToBytes(written));
  const std::string command = "XML_CATALOG_FILES='" + standards +
                              "/catalog.xml' xmllint --noout --nonet --schema '" + standards +
                              "/xliff-2.0-with-modules.xsd' '" + out + "'";
  // A non-zero result means the filled document breaks the 2.0 schema with its modules.
  EXPECT_EQ(RunCheck(command), 0) << command;
}

// With a TM that answers nothing in the document, it must come back byte for byte.
TEST_F(Xliff2Test, ADocumentWithoutHitsComesOutIdentical) {
  tm_.Close();
  MakeTm({{"Unrelated words entirely", "x"}});
  EXPECT_EQ(Pretranslate(kDocument), kDocument);
}

}  // namespace
