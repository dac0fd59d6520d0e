// A TM in a scratch folder, open for reading and writing.

#ifndef TARVENNA_TESTS_ENGINE_TM_FIXTURE_H_
#define TARVENNA_TESTS_ENGINE_TM_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "engine/env.h"
#include "engine/file_tm.h"
#include "engine/rollback_journal.h"
#include "engine/tm_store.h"
#include "tests/test_support.h"

// Where the journal of the TM at `tmPath` lives: beside its real file.
// How a failed expectation shows an entry.
inline void PrintTo(const TmEntry& entry, std::ostream* out) {
  *out << "{\"" << entry.source << "\" -> \"" << entry.target << "\", type \"" << entry.type
       << "\", id \"" << entry.id << "\", " << entry.x << "," << entry.y << "," << entry.cx
       << "," << entry.cy << "}";
}

inline std::string JournalFileOf(const std::string& tmPath) {
  std::string canonical;
  Env::Default()->CanonicalPath(tmPath, &canonical);
  return JournalPathFor(canonical);
}

class TmFixture : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("test.vrx");
    ASSERT_EQ(store_.Open(path_.c_str(), false, "EN-US", "FR-FR",
                            "windows-1252"), OpenResult::kOpened);
  }

  AddOutcome Add(const std::string& source, const std::string& target = "t",
                 const std::string& type = "", const std::string& id = "") {
    return store_.AddEntry(source.c_str(), target.c_str(), type.c_str(),
                           id.c_str(), -1, -1, -1, -1);
  }

  // Adds an entry that must be new and returns its offset.
  int32_t AddNew(const std::string& source, const std::string& target = "t") {
    int32_t offset = static_cast<int32_t>(store_.IndexOffset());
    EXPECT_EQ(Add(source, target), AddOutcome::kAdded) << source;
    return offset;
  }

  void Reopen() {
    ASSERT_EQ(store_.Open(path_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  }

  ScratchDir dir_;
  std::string path_;
  // The TM as the interchange and the programs see it, and its file engine.
  FileTm tm_;
  TmStore& store_ = tm_.store();
};

#endif  // TARVENNA_TESTS_ENGINE_TM_FIXTURE_H_
