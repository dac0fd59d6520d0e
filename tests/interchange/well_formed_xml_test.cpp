// Both exports of a TM full of awkward texts parse as XML with a real
// parser (xmllint, from libxml2).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "interchange/export_tmx.h"
#include "interchange/export_tmx14.h"
#include "interchange/export_opentag.h"
#include "tests/interchange/export_fixture.h"

namespace {

// The parameter is the TM's encoding name; IsUtf8 chooses which set of texts a TM of that encoding
// gets.
class WellFormedXmlTest : public ExportFixture,
                          public testing::WithParamInterface<const char*> {
 protected:
  static bool IsUtf8() { return std::string(GetParam()) == "UTF-8"; }

  // Texts with XML's special characters, a "]]>" that may not appear raw in character data,
  // control bytes XML 1.0 forbids, every kind of line ending and text that already looks escaped.
  void FillWithAwkwardEntries() {
    const std::string awkward[] = {
        "Tom & Jerry <b>bold</b> \"quoted\" 'single'",
        "a]]>b ]] > ]>",
        std::string("controls \x01\x02\x08\x0B\x0C\x1A\x1F end"),
        "lines\r\ntyped\nover\rseveral",
        // In a UTF-8 TM, characters: C1 controls, one beyond U+FFFF, and
        // the two noncharacters XML forbids.
        IsUtf8() ? "chars \xC2\x80\xC2\x85\xC2\x9F \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 "
                   "\xEF\xBF\xBE\xEF\xBF\xBF \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A"
                 : "bytes \x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xE9\xFF",
        "tab\there &amp; &#38; &lt;",
    };
    // n numbers the sources so no two are alike, and alternates the fifth argument between -1 for
    // odd n and n for even n.
    int n = 0;
    for (const std::string& text : awkward) {
      AddFull("source " + std::to_string(n) + " " + text, text, text, text,
              n % 2 ? -1 : n, n, -n, n);
      ++n;
    }
    // The seventh entry; seven is the count the Python check expects under body/tu.
    AddFull("no id or type", "x", "", "");
  }

  // std::system returns 0 only when xmllint exits 0; 2>&1 puts its complaints into the test's own
  // output.
  static void ExpectWellFormed(const std::string& file) {
    const std::string command = "xmllint --noout '" + file + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << file;
  }
};

TEST_P(WellFormedXmlTest, BothExportsParse) {
  store_.Close();
  // The path holds &, quotes and angle brackets, characters that XML and the shell both treat
  // specially.
  const std::string path = dir_.File("awkward & 'odd' <path>.vrx");
  ASSERT_EQ(store_.Open(path.c_str(), false, "EN-US", "FR-FR", GetParam()), OpenResult::kOpened);
  FillWithAwkwardEntries();
  const std::string otf = dir_.File("out.otf");
  const std::string tmx = dir_.File("out.tmx");
  ASSERT_TRUE(ExportOpenTag(tm_, otf, "Tarvenna", true).ok());
  ASSERT_TRUE(ExportTmx(tm_, tmx, "Tarvenna", "1.00", true).ok());
  ExpectWellFormed(otf);
  ExpectWellFormed(tmx);
}

// TMX 1.4b is valid against the TMX 1.4 DTD and read by the parsers other
// tools are built on: libxml2 (xmllint, lxml) and expat (Python's etree).
TEST_P(WellFormedXmlTest, Tmx14IsValidAndReadEverywhere) {
  store_.Close();
  const std::string path = dir_.File("awkward.vrx");
  ASSERT_EQ(store_.Open(path.c_str(), false, "EN-US", "FR-FR", GetParam()),
            OpenResult::kOpened);
  FillWithAwkwardEntries();
  const std::string tmx = dir_.File("out.tmx");
  ASSERT_TRUE(ExportTmx14(tm_, tmx, "Tarvenna", "1.00", true).ok());
  const std::string dtd = TARVENNA_TEST_DATA_DIR "/tmx14.dtd";
  EXPECT_EQ(std::system(("xmllint --noout --dtdvalid '" + dtd + "' '" + tmx + "'").c_str()),
            0);
  // The script exits 0 only when the root's body holds exactly seven tu elements, one per entry
  // FillWithAwkwardEntries adds.
  const std::string count =
      "import sys; import {module} as parser; "
      "units = parser.parse(sys.argv[1]).getroot().findall('body/tu'); "
      "sys.exit(0 if len(units) == 7 else 1)";
  for (const std::string module : {"xml.etree.ElementTree", "lxml.etree"}) {
    std::string script = count;
    // 8 is the length of "{module}", so the placeholder is replaced whole.
    script.replace(script.find("{module}"), 8, module);
    // Debian's own Python, for which scripts/install-deps installs lxml.
    EXPECT_EQ(std::system(("/usr/bin/python3 -c \"" + script + "\" '" + tmx + "'").c_str()),
              0)
        << module;
  }
}

// gtest names may not hold hyphens, so each becomes an underscore: "windows-1252" gives
// "windows_1252".
INSTANTIATE_TEST_SUITE_P(Encodings, WellFormedXmlTest,
                         testing::Values("windows-1252", "iso-8859-1", "UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
