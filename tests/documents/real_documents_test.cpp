// Documents written by other tools (../shared/real-documents, with
// SOURCES.tsv saying what each is and whether it was valid): without hits
// each comes out identical, byte for byte; filled from a TM of its own
// sources, each stays as valid as it was (the XLIFF schemas, offline;
// msgfmt for PO). Skipped where the corpus is not at hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/pretranslation.h"
#include "tests/documents/document_fixture.h"

namespace {

struct CorpusFile {
  std::string name;
  std::string checked;      // how it was checked: msgfmt, or well-formedness
  std::string validation;   // its schema validation, "transitional: valid", ...
  std::string validation2;  // "strict: valid", ...
};

std::vector<CorpusFile> ReadSources(const std::string& folder) {
  std::vector<CorpusFile> files;
  std::ifstream sources(PathOf(folder + "/SOURCES.tsv"));
  std::string line;
  std::getline(sources, line);  // the heading
  while (std::getline(sources, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    while (fields.size() < 15) fields.emplace_back();
    files.push_back(CorpusFile{fields[0], fields[12], fields[13], fields[14]});
  }
  return files;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The schemas the document was valid against.
std::vector<std::string> ValidSchemas(const CorpusFile& file) {
  std::vector<std::string> schemas;
  for (const std::string& validation : {file.validation, file.validation2}) {
    if (validation == "transitional: valid") schemas.push_back("xliff-core-1.2-transitional.xsd");
    if (validation == "strict: valid") schemas.push_back("xliff-core-1.2-strict.xsd");
    if (validation == "valid") schemas.push_back("xliff-2.0-with-modules.xsd");
  }
  return schemas;
}

class RealDocumentsTest : public DocumentTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PathOf(folder_ + "/SOURCES.tsv"))) {
      GTEST_SKIP() << "no corpus of real documents at " << folder_;
    }
  }

  // The document's units, read; null when it cannot be pre-translated.
  std::unique_ptr<TranslatableDocument> Read(const CorpusFile& file, std::string* why) {
    return ReadTranslatableDocument(Env::Default(), folder_ + "/" + file.name, why);
  }

  std::string Original(const CorpusFile& file) {
    const Bytes bytes = ReadBytes(folder_ + "/" + file.name);
    return std::string(bytes.begin(), bytes.end());
  }

  const std::string folder_ = TARVENNA_SHARED_DIR "/real-documents";
  const std::string standards_ = TARVENNA_SHARED_DIR "/standards";
};

TEST_F(RealDocumentsTest, EveryDocumentComesBackWholeAndStaysValid) {
  int read = 0, filled = 0;
  for (const CorpusFile& file : ReadSources(folder_)) {
    SCOPED_TRACE(file.name);
    std::string why;
    const auto document = Read(file, &why);
    if (!document) {
      // Only what is broken as written is refused, or (where the Unicode
      // library has no converters, as the Windows build's) a catalog in
      // another charset than UTF-8.
      const bool broken = StartsWith(file.checked, "NOT well-formed");
      const bool noConverter = why.find("is not known here") != std::string::npos;
      EXPECT_TRUE(broken || noConverter) << why;
      continue;
    }
    ++read;
    // A TM of nothing it holds: the document comes out as it went in.
    tm_.Close();
    MakeTm({{"Zzyzx qwxv", "x"}});
    const std::string original = Original(file);
    ASSERT_EQ(Pretranslate(original, {}, nullptr, "same"), original);

    // A TM of its own sources, translated as themselves: what is filled
    // keeps the document as valid as it was.
    tm_.Close();
    Pairs pairs;
    for (const DocumentUnit& unit : document->units()) {
      if (!unit.source.empty()) pairs.emplace_back(unit.source, unit.source);
    }
    TmOpenOptions options;
    options.writable = options.createIfMissing = options.replaceExisting = true;
    options.forNew = TmInfo{"EN-US", "FR-FR", "UTF-8"};
    ASSERT_EQ(tm_.Open(dir_.File("own.vrx"), options), OpenResult::kOpened);
    for (const auto& [source, target] : pairs) {
      TmEntry entry;
      entry.source = entry.target = source;
      tm_.Add(entry);
    }
    ASSERT_TRUE(tm_.Commit());
    PretranslationOptions fillAll;
    fillAll.overwrite = true;
    PretranslationReport report;
    const std::string name = std::filesystem::path(file.name).filename().string();
    const std::string written = Pretranslate(original, fillAll, &report, name);
    filled += static_cast<int>(report.filled);
    const std::string out = dir_.File(name + ".out");
    if (StartsWith(file.name, "po/") && file.checked.find("ok") != std::string::npos) {
      EXPECT_EQ(RunCheck("msgfmt --check-format -o /dev/null '" + out + "'"), 0);
    }
    for (const std::string& schema : ValidSchemas(file)) {
      const std::string command = "XML_CATALOG_FILES='" + standards_ +
                                  "/catalog.xml' xmllint --noout --nonet --schema '" +
                                  standards_ + "/" + schema + "' '" + out + "' 2>&1";
      EXPECT_EQ(RunCheck(command), 0) << command;
    }
  }
  EXPECT_GE(read, 40);
  EXPECT_GT(filled, 1000);
}

}  // namespace
