// Learning from translated documents: XLIFF and PO units imported by how
// far their translation has come, texts as pre-translation reads them,
// counted as the other imports count; a broken document adds nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "documents/document_import.h"
#include "tests/documents/document_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The TM starts empty in SetUp, made with the base fixture's MakeTm. Each test therefore sees only
// what its own imports added.
class DocumentImportTest : public DocumentTest {
 protected:
  void SetUp() override { MakeTm({}); }

  // Writes `content` to `name` in the scratch folder and imports it without a progress callback
  // and with encoding detection. `taken` chooses units by how far their translation has come.
  ImportReport Import(const std::string& name, const std::string& content,
                      ImportedTranslations taken = ImportedTranslations::kTranslated) {
    const std::string path = dir_.File(name);
    WriteBytes(path, ToBytes(content));
    return ImportFile(tm_, path, {}, TextFileEncoding::kDetect, taken);
  }

  // Lists every stored pair in the order the TM's iterator gives them.
  Entries Stored() {
    Entries entries;
    for (auto it = tm_.NewIterator(); it->Valid(); it->Next()) {
      entries.emplace_back(it->entry().source, it->entry().target);
    }
    return entries;
  }
};

// Four units at four stages: a is final, b has a target with no state, c needs review, and d has
// no target. Only text outside the placeholders is stored, so b becomes "Click Save" and its {0}
// is gone.
const char kXliff12[] =
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\"><file "
    "original=\"x\" source-language=\"en\" target-language=\"fr\" datatype=\"plaintext\"><body>"
    "<trans-unit id=\"a\"><source>Open the file</source><target state=\"final\">Ouvrir le "
    "fichier</target></trans-unit>"
    "<trans-unit id=\"b\"><source>Click <g id=\"1\">Save</g><ph id=\"2\">{0}</ph></source>"
    "<target>Cliquez sur <g id=\"1\">Enregistrer</g><ph id=\"2\">{0}</ph></target></trans-unit>"
    "<trans-unit id=\"c\"><source>Close</source><target "
    "state=\"needs-review-translation\">Fermer</target></trans-unit>"
    "<trans-unit id=\"d\"><source>Print</source></trans-unit>"
    "</body></file></xliff>";

TEST_F(DocumentImportTest, XliffUnitsByHowFarTheirTranslationHasCome) {
  const ImportReport report = Import("ui.xlf", kXliff12);
  ASSERT_TRUE(report.ok()) << report.detail;
  EXPECT_EQ(report.format, ImportReport::Format::kDocument);
  // All four units are read. With kTranslated, a and b are added and c and d are skipped, so 2 + 2
  // = 4.
  EXPECT_EQ(report.counts.read, 4);
  EXPECT_EQ(report.counts.added, 2);
  EXPECT_EQ(report.counts.skipped, 2);
  EXPECT_EQ(Stored(), (Entries{{"Open the file", "Ouvrir le fichier"},
                               {"Click Save", "Cliquez sur Enregistrer"}}));
  TmEntry entry;
  auto it = tm_.NewIterator();
  // The stored entry keeps the unit's id attribute.
  EXPECT_EQ(it->entry().id, "a");

  // A second import with kAll adds only c. The a and b pairs are already stored, and d has no
  // target to add.
  EXPECT_EQ(Import("all.xlf", kXliff12, ImportedTranslations::kAll).counts.added, 1);
  EXPECT_EQ(Stored().back(), (std::pair<std::string, std::string>{"Close", "Fermer"}));
}

TEST_F(DocumentImportTest, TheFinalOnesOnly) {
  // kFinal takes only the unit whose state is final, so b, with no state, is left out as well.
  const ImportReport report = Import("ui.xlf", kXliff12, ImportedTranslations::kFinal);
  EXPECT_EQ(report.counts.added, 1);
  EXPECT_EQ(Stored(), (Entries{{"Open the file", "Ouvrir le fichier"}}));
}

TEST_F(DocumentImportTest, PoMessagesTranslatedAndNotFuzzy) {
  // Read counts the four messages (Open, Close, One, Print); the header and the "#~" entry are not
  // counted. Only Open is added, because fuzzy, plural and empty messages are not.
  const ImportReport report = Import("fr.po",
                                     "msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                     "charset=UTF-8\\n\"\n\n"
                                     "msgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
                                     "#, fuzzy\nmsgid \"Close\"\nmsgstr \"Fermer\"\n\n"
                                     "msgid \"One\"\nmsgid_plural \"Many\"\nmsgstr[0] \"Un\"\n"
                                     "msgstr[1] \"Plusieurs\"\n\n"
                                     "msgid \"Print\"\nmsgstr \"\"\n\n"
                                     "#~ msgid \"Old\"\n#~ msgstr \"Vieux\"\n");
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report.counts.read, 4);
  EXPECT_EQ(report.counts.added, 1);
  EXPECT_EQ(Stored(), (Entries{{"Open", "Ouvrir"}}));
}

TEST_F(DocumentImportTest, ABrokenDocumentAddsNothingAndSaysWhere) {
  const ImportReport report =
      Import("broken.xlf", std::string(kXliff12).substr(0, sizeof kXliff12 - 20));
  EXPECT_EQ(report.result, ImportResult::kMalformed);
  EXPECT_EQ(report.line, 1u);
  EXPECT_TRUE(Stored().empty());
  const ImportReport po = Import("broken.po", "msgid \"a\"\nmsgstr \"b\"\nnonsense\n");
  EXPECT_EQ(po.result, ImportResult::kMalformed);
  EXPECT_EQ(po.line, 3u);
  EXPECT_TRUE(Stored().empty());
}

// Cancelled from its progress, a document's import takes back what it
// added: the TM is as last saved.
TEST_F(DocumentImportTest, ACancelledImportAddsNothing) {
  std::string catalog = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  // The import runs past the progress interval twice over, so the callback is consulted. It
  // answers false, which cancels.
  for (int i = 0; i < 2 * kProgressInterval; ++i) {
    catalog += "\nmsgid \"Message " + std::to_string(i) + " of many\"\nmsgstr \"Message\"\n";
  }
  const std::string path = dir_.File("many.po");
  WriteBytes(path, ToBytes(catalog));
  const ImportReport report =
      ImportFile(tm_, path, [](const ProgressReport&) { return false; });
  EXPECT_EQ(report.result, ImportResult::kCancelled);
  EXPECT_EQ(report.counts.added, 0);
  EXPECT_TRUE(Stored().empty());
  // Nothing is left pending: the additions were taken back, not merely left unsaved.
  EXPECT_FALSE(tm_.HasUncommittedChanges());
}

// Tab-delimited files and TMX go on as they were.
TEST_F(DocumentImportTest, OtherFilesAreImportedAsBefore) {
  // Tab-separated pairs in a .txt go to the tab-delimited import, not the document one.
  const ImportReport report = Import("pairs.txt", "Open\tOuvrir\nSave\tEnregistrer\n");
  EXPECT_EQ(report.format, ImportReport::Format::kTabDelimited);
  EXPECT_EQ(report.counts.added, 2);
}

}  // namespace
