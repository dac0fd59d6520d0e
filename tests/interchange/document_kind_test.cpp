// What a file to import holds is told by its content: TMX whatever its
// prolog and encoding, other XML named, lines as lines, and a file that
// cannot be read never guessed at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interchange/document_kind.h"
#include "interchange/import_tmx.h"
#include "tests/engine/tm_fixture.h"

namespace {

// UTF-16 or UTF-32 of an ASCII text, with or without a byte-order mark.
std::string Wide(const std::string& ascii, int width, bool littleEndian, bool mark) {
  std::string bytes;
  auto unit = [&](uint32_t c) {
    for (int i = 0; i < width; ++i) {
      const int shift = 8 * (littleEndian ? i : width - 1 - i);
      bytes += static_cast<char>((c >> shift) & 0xFF);
    }
  };
  if (mark) unit(0xFEFF);
  for (char c : ascii) unit(static_cast<uint8_t>(c));
  return bytes;
}

const char kTmx[] =
    "<tmx version='1.4'><header/><body><tu><tuv xml:lang='en-US'><seg>Open</seg></tuv>"
    "<tuv xml:lang='fr-FR'><seg>Ouvrir</seg></tuv></tu></body></tmx>";

TEST(DocumentKindTest, KnownByContent) {
  using Kind = DocumentKind::Kind;
  const std::string licence = "<!-- " + std::string(10000, 'L') + " -->\n";
  const std::string subset =
      "<!DOCTYPE tmx [\n" + std::string(8000, ' ') + "<!ELEMENT tmx ANY>]>\n";
  const struct {
    std::string content;
    Kind kind;
    const char* root;
  } cases[] = {
      {kTmx, Kind::kTmx, "tmx"},
      {"\xEF\xBB\xBF<?xml version='1.0'?>\n" + licence + kTmx, Kind::kTmx, "tmx"},
      {"<?xml version='1.0'?>\n" + subset + kTmx, Kind::kTmx, "tmx"},
      {std::string(6000, '\n') + kTmx, Kind::kTmx, "tmx"},
      {Wide("<?xml version='1.0' encoding='UTF-32'?>\n" + licence + kTmx, 4, true, true),
       Kind::kTmx, "tmx"},
      {Wide(kTmx, 4, false, false), Kind::kTmx, "tmx"},
      {Wide("<?xml version='1.0'?>" + licence + kTmx, 2, false, true), Kind::kTmx, "tmx"},
      {"<?xml version='1.0'?>\n<xliff version='1.2'><file/></xliff>", Kind::kOtherXml,
       "xliff"},
      {"<?xml version='1.0'?><x:xliff xmlns:x='urn:oasis:names:tc:xliff:document:2.0'/>",
       Kind::kOtherXml, "x:xliff"},
      {"<?xml version='1.0' encoding='windows-1252' ?>\r\n<opentag version='1.2'>",
       Kind::kOtherXml, "opentag"},
      {"<html>\n<body>Open\tOuvrir</body></html>\n", Kind::kOtherXml, "html"},
      // XML that breaks before its root is left to the TMX import to place.
      {"<?xml version='1.0'?>\n<!-- never closed", Kind::kTmx, ""},
      // Lines, some of which begin with markup.
      {"Open\tOuvrir\n", Kind::kTabDelimited, ""},
      {"<b>Bold</b>\t<b>Gras</b>\nOpen\tOuvrir\n", Kind::kTabDelimited, ""},
      {"", Kind::kTabDelimited, ""},
      {"\xFF\xFE" "O\0p\0e\0n\0\t\0O\0u\0v\0r\0i\0r\0", Kind::kTabDelimited, ""},
  };
  ScratchDir dir;
  const std::string path = dir.File("input");
  for (const auto& c : cases) {
    WriteBytes(path, ToBytes(c.content));
    const DocumentKind kind = KindOfDocument(Env::Default(), path);
    EXPECT_EQ(kind.kind, c.kind) << c.content.substr(0, 60);
    EXPECT_EQ(kind.root, c.root) << c.content.substr(0, 60);
  }
}

// A file whose reads fail as a failing disk's do.
class UnreadableEnv : public EnvWrapper {
 public:
  UnreadableEnv() : EnvWrapper(Env::Default()) {}
  Status OpenSequentialFile(const std::string& path,
                            std::unique_ptr<SequentialFile>* file) override {
    const Status status = target()->OpenSequentialFile(path, file);
    if (status.ok()) file->reset(new FailingFile);
    return status;
  }

 private:
  class FailingFile : public SequentialFile {
   public:
    Status Read(size_t, uint8_t*, size_t* read) override {
      *read = 0;
      return Status::Error(Status::Code::kIoError, "Input/output error");
    }
  };
};

class ImportKindTest : public TmFixture {};

// A TMX document is never imported as lines: a read that fails fails the
// import, and another XML document is refused by its name.
TEST_F(ImportKindTest, WhatIsNoTmxIsNeverImportedAsLines) {
  const std::string file = dir_.File("input.tmx");
  WriteBytes(file, ToBytes(std::string(kTmx)));
  UnreadableEnv unreadable;
  FileTm storeTm(&unreadable);
  TmStore& store = storeTm.store();
  const std::string path = dir_.File("other.vrx");
  ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-FR", "windows-1252"),
            OpenResult::kOpened);
  ImportReport report = ImportEntries(storeTm, file);
  EXPECT_EQ(report.result, ImportResult::kReadFailed);
  EXPECT_EQ(report.status.message(), "Input/output error");
  EXPECT_EQ(store.EntryCount(), 0);

  WriteBytes(file, ToBytes("<?xml version='1.0'?>\n<xliff version='1.2'>\n<file>\t<body/>"
                           "</file></xliff>\n"));
  report = ImportEntries(tm_, file);
  EXPECT_EQ(report.result, ImportResult::kNotTmx);
  EXPECT_EQ(report.detail, "xliff");
  EXPECT_EQ(store_.EntryCount(), 0);

  WriteBytes(file, ToBytes(Wide(kTmx, 4, true, true)));
  report = ImportEntries(tm_, file);
  EXPECT_EQ(report.result, ImportResult::kDone);
  EXPECT_EQ(report.counts.added, 1);
}

}  // namespace
