// A TM and a document in a scratch folder, and pre-translation run on them
// as the tool runs it.

#ifndef TARVENNA_TESTS_DOCUMENTS_DOCUMENT_FIXTURE_H_
#define TARVENNA_TESTS_DOCUMENTS_DOCUMENT_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "documents/document_file.h"
#include "documents/pretranslation.h"
#include "engine/file_tm.h"
#include "tests/test_support.h"

// Runs a check by another program (xmllint, msgfmt), and returns its exit
// status. The Windows suites run under Wine, where those programs are not:
// there the check is left to the Linux suites, which run the same code.
inline int RunCheck(const std::string& command) {
#ifdef _WIN32
  (void)command;
  return 0;
#else
  return std::system(command.c_str());
#endif
}

class DocumentTest : public testing::Test {
 protected:
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  // A UTF-8 TM holding `pairs`.
  void MakeTm(const Pairs& pairs) {
    TmOpenOptions options;
    options.writable = options.createIfMissing = options.replaceExisting = true;
    options.forNew = TmInfo{"EN-US", "FR-FR", "UTF-8"};
    ASSERT_EQ(tm_.Open(dir_.File("tm.vrx"), options), OpenResult::kOpened);
    for (const auto& [source, target] : pairs) {
      TmEntry entry;
      entry.source = source;
      entry.target = target;
      ASSERT_EQ(tm_.Add(entry), AddOutcome::kAdded) << source;
    }
    ASSERT_TRUE(tm_.Commit());
  }

  // Pre-translates `document` (its bytes) and returns the bytes written;
  // `report` receives the report.
  std::string Pretranslate(const std::string& document, const PretranslationOptions& options = {},
                           PretranslationReport* report = nullptr,
                           const std::string& name = "document") {
    const std::string in = dir_.File(name), out = dir_.File(name + ".out");
    WriteBytes(in, ToBytes(document));
    std::string why;
    auto read = ReadTranslatableDocument(Env::Default(), in, &why);
    EXPECT_TRUE(read) << why;
    if (!read) return std::string();
    const PretranslationReport made = ::Pretranslate(tm_, *read, options);
    if (report) *report = made;
    EXPECT_TRUE(WriteTranslatedDocument(Env::Default(), *read, in, out).ok());
    const Bytes bytes = ReadBytes(out);
    return std::string(bytes.begin(), bytes.end());
  }

  ScratchDir dir_;
  FileTm tm_;
};

#endif  // TARVENNA_TESTS_DOCUMENTS_DOCUMENT_FIXTURE_H_
