// Telling what a TM holds (its locales, encoding and entry count) reads its
// header, not the index that makes up most of a large TM.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/translation_memory.h"
#include "tests/engine/entry_sequence.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/tm_fixture.h"

namespace {

class HeaderOnlyOpenTest : public TmFixture {
 protected:
  // Opens the TM for its header alone, counting the bytes it reads.
  OpenResult OpenHeader(std::unique_ptr<TranslationMemory>* tm, TmFailure* failure = nullptr) {
    TmOpenOptions options;
    options.headerOnly = true;
    options.env = &env_;
    return TranslationMemory::Open(path_, options, tm, failure);
  }

  FaultInjectionEnv env_;
};

TEST_F(HeaderOnlyOpenTest, ReadsTheHeaderAloneAndTellsWhatTheTmHolds) {
  AddSequence(store_, 0, 300);
  ASSERT_TRUE(store_.SaveIndex());
  const uint32_t indexSize = store_.IndexSize();
  ASSERT_GT(indexSize, 5000u);

  std::unique_ptr<TranslationMemory> tm;
  ASSERT_EQ(OpenHeader(&tm), OpenResult::kOpened);
  EXPECT_EQ(tm->EntryCount(), 300);
  EXPECT_EQ(tm->Info().sourceLocale, "EN-US");
  EXPECT_EQ(tm->Info().targetLocale, "FR-FR");
  EXPECT_EQ(tm->Info().encoding, "windows-1252");
  // The header, and a journal's head were there one.
  EXPECT_LT(env_.bytesRead(), 1024u) << "of an index of " << indexSize << " bytes";
  // Nothing else is answered: the TM is not loaded.
  EXPECT_FALSE(tm->IsOpen());
  EXPECT_TRUE(tm->Query(SourceOf(1), QueryOptions()).empty());
}

// A writer's change under way is not what the TM holds until it is saved.
TEST_F(HeaderOnlyOpenTest, TellsTheTmAsLastSavedWhileAWriterChangesIt) {
  AddSequence(store_, 0, 2);
  ASSERT_TRUE(store_.SaveIndex());
  AddSequence(store_, 2, 40);
  std::unique_ptr<TranslationMemory> tm;
  ASSERT_EQ(OpenHeader(&tm), OpenResult::kOpened);
  EXPECT_EQ(tm->EntryCount(), 2);
  ASSERT_TRUE(store_.SaveIndex());
  ASSERT_EQ(OpenHeader(&tm), OpenResult::kOpened);
  EXPECT_EQ(tm->EntryCount(), 40);
}

// What the header says is still checked against the file it is in.
TEST_F(HeaderOnlyOpenTest, RefusesAHeaderTheFileCannotHold) {
  AddSequence(store_, 0, 20);
  ASSERT_TRUE(store_.SaveIndex());
  store_.Close();
  std::filesystem::resize_file(path_, std::filesystem::file_size(path_) - 1);
  std::unique_ptr<TranslationMemory> tm;
  TmFailure failure;
  EXPECT_EQ(OpenHeader(&tm, &failure), OpenResult::kDamaged);
  EXPECT_EQ(tm, nullptr);

  const std::string missing = dir_.File("missing.vrx");
  TmOpenOptions options;
  options.headerOnly = true;
  EXPECT_EQ(TranslationMemory::Open(missing, options, &tm), OpenResult::kNotFound);
}

}  // namespace
