// The batch clean-ups: what each one changes, its dry run, its counts, and
// that each is all or nothing: a failed write, a cancellation or
// uncommitted changes leave the TM at its last commit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_tm.h"
#include "maintenance/delete_found.h"
#include "maintenance/duplicates.h"
#include "maintenance/inconsistent_translations.h"
#include "maintenance/replace_text.h"
#include "maintenance/untranslated.h"
#include "tests/engine/entry_maker.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/test_support.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each test gets its own scratch folder; FileTm works through env_, so a test can make a chosen
// file operation fail.
class CleanupTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("clean.vrx");
    Open();
  }

  // createIfMissing makes the first Open create the file; later calls reopen what is already on
  // disk.
  void Open() {
    tm_ = std::make_unique<FileTm>(&env_);
    TmOpenOptions options;
    options.writable = options.createIfMissing = true;
    options.forNew = TmInfo{"EN-US", "FR-FR", "windows-1252"};
    ASSERT_EQ(tm_->Open(path_, options), OpenResult::kOpened);
  }

  // Each add must succeed and everything is committed, so every test starts from a committed TM;
  // the last step of AllOrNothing shows a clean-up refusing to run over pending changes.
  void AddAll(const std::vector<TmEntry>& entries) {
    for (const TmEntry& entry : entries) {
      ASSERT_EQ(tm_->Add(entry), AddOutcome::kAdded) << entry.source;
    }
    ASSERT_TRUE(tm_->Commit());
  }

  // The TM's entries as a program opening it next reads them.
  Pairs Saved() {
    // Destroying the FileTm and reopening reads back only what reached the file, so a dry run, a
    // cancellation or a failed commit must show as no change at all.
    tm_.reset();
    Open();
    Pairs pairs;
    for (auto it = tm_->NewIterator(); it->Valid(); it->Next()) {
      pairs.emplace_back(it->entry().source, it->entry().target);
    }
    return pairs;
  }

  // The before-texts of each change, in the report's order.
  static Pairs Befores(const CleanupReport& report) {
    Pairs pairs;
    for (const CleanupChange& change : report.changes) {
      pairs.emplace_back(change.before.source, change.before.target);
    }
    return pairs;
  }

  ScratchDir dir_;
  std::string path_;
  FaultInjectionEnv env_;
  std::unique_ptr<FileTm> tm_;
};

// Seven entries: 0 and 1 share source and target and differ only in the third argument, as do 3
// and 6; 2 has an empty target, and 4's target is its source with spaces around it.
const std::vector<TmEntry> kSample = {
    MakeEntry("Open the file", "Ouvrir le fichier"),
    MakeEntry("Open the file", "Ouvrir le fichier", "Help"),
    MakeEntry("Save the file", ""),
    MakeEntry("Close", "Fermer"),
    MakeEntry("OK", " OK "),
    MakeEntry("Open the file", "Ouvre le fichier"),
    MakeEntry("Close", "Fermer", "Software"),
};

// The dry run must report the same two changes as the real run; in each duplicate pair the earlier
// entry, the one with an empty type, goes, leaving five.
TEST_F(CleanupTest, RemoveDuplicatesKeepsTheMostRecent) {
  AddAll(kSample);
  for (bool dryRun : {true, false}) {
    CleanupOptions options;
    options.dryRun = dryRun;
    const CleanupReport report = RemoveDuplicates(*tm_, options);
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report.deleted, 2);
    EXPECT_EQ(report.examined, 7);
    ASSERT_EQ(report.changes.size(), 2u);
    EXPECT_EQ(report.changes[0].before.type, "") << "the first of its kind goes";
    EXPECT_EQ(report.changes[1].before.source, "Close");
    EXPECT_EQ(report.changes[1].before.type, "");
  }
  EXPECT_EQ(Saved(), (Pairs{{"Open the file", "Ouvrir le fichier"},
                            {"Save the file", ""},
                            {"OK", " OK "},
                            {"Open the file", "Ouvre le fichier"},
                            {"Close", "Fermer"}}));
}

// A target that is empty, or is the source apart from surrounding spaces, counts as untranslated:
// 7 - 2 leaves 5.
TEST_F(CleanupTest, RemoveUntranslatedTakesEmptyAndCopiedTargets) {
  AddAll(kSample);
  const CleanupReport report = RemoveUntranslated(*tm_, CleanupOptions());
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(Befores(report), (Pairs{{"Save the file", ""}, {"OK", " OK "}}));
  EXPECT_EQ(report.deleted, 2);
  EXPECT_EQ(Saved().size(), 5u);
}

// The single group is the three "Open the file" entries with two different targets; Close's two
// entries share one target, so they form no group, and nothing is deleted.
TEST_F(CleanupTest, InconsistentTranslationsAreListedNotChanged) {
  AddAll(kSample);
  const InconsistencyReport report = FindInconsistentTranslations(*tm_, CleanupOptions());
  ASSERT_TRUE(report.ok());
  ASSERT_EQ(report.groups.size(), 1u) << "Close has one translation, twice";
  ASSERT_EQ(report.groups[0].size(), 3u);
  EXPECT_EQ(report.groups[0][2].entry.target, "Ouvre le fichier");
  EXPECT_EQ(Saved().size(), kSample.size());
}

// Entries 0, 1 and 5 hold the word in their targets: 3 deleted, 7 - 3 = 4 left.
TEST_F(CleanupTest, DeleteFoundDeletesWhatTheSearchFinds) {
  AddAll(kSample);
  SearchFilter filter;
  filter.target = TextCondition{"fichier", TextMatch::kWords};
  CleanupOptions dry;
  dry.dryRun = true;
  EXPECT_EQ(DeleteFound(*tm_, filter, dry).deleted, 3);
  EXPECT_EQ(tm_->EntryCount(), 7) << "a dry run changes nothing";
  const CleanupReport report = DeleteFound(*tm_, filter, CleanupOptions());
  EXPECT_EQ(report.deleted, 3);
  EXPECT_EQ(Saved().size(), 4u);

  // An unbalanced parenthesis is no valid regex; the run is refused with a message instead of
  // deleting anything.
  filter.target = TextCondition{"(", TextMatch::kRegex};
  const CleanupReport invalid = DeleteFound(*tm_, filter, CleanupOptions());
  EXPECT_EQ(invalid.result, CleanupResult::kInvalid);
  EXPECT_FALSE(invalid.status.message().empty());
}

// "Fichier" is also found, so the match ignores case; entry 0's result would equal entry 1, so it
// stays as it is and is counted as left as a duplicate, while only Save is edited.
TEST_F(CleanupTest, ReplaceAppliesTheDuplicateTestToItsResults) {
  AddAll({MakeEntry("Open the file", "Ouvrir le fichier"),
          MakeEntry("Open the file", "Ouvrir le document"),
          MakeEntry("Save the file", "Enregistrer le Fichier"),
          MakeEntry("Print", "Imprimer")});
  ReplaceRule rule;
  rule.find = "fichier";
  rule.replacement = "document";
  for (bool dryRun : {true, false}) {
    CleanupOptions options;
    options.dryRun = dryRun;
    const CleanupReport report = ReplaceText(*tm_, rule, options);
    ASSERT_TRUE(report.ok()) << report.status.message();
    EXPECT_EQ(report.edited, 1);
    EXPECT_EQ(report.leftAsDuplicates, 1) << "the first result is stored already";
    ASSERT_EQ(report.changes.size(), 2u);
    EXPECT_EQ(report.changes[0].outcome, ChangeOutcome::kDuplicate);
    EXPECT_EQ(report.changes[1].after.target, "Enregistrer le document");
  }
  EXPECT_EQ(Saved(), (Pairs{{"Open the file", "Ouvrir le fichier"},
                            {"Open the file", "Ouvrir le document"},
                            {"Print", "Imprimer"},
                            {"Save the file", "Enregistrer le document"}}));
}

// $1 and $2 take the two digit groups, so "2.1" becomes "2,1"; the expected TM has both source and
// target rewritten.
TEST_F(CleanupTest, ReplaceByRegularExpressionWithGroups) {
  AddAll({MakeEntry("Version 2.1", "Version 2.1"), MakeEntry("Save", "Enregistrer")});
  ReplaceRule rule;
  rule.inSources = true;
  rule.find = "(\\d+)\\.(\\d+)";
  rule.regex = true;
  rule.replacement = "$1,$2";
  const CleanupReport report = ReplaceText(*tm_, rule, CleanupOptions());
  ASSERT_TRUE(report.ok()) << report.status.message();
  EXPECT_EQ(Saved(), (Pairs{{"Save", "Enregistrer"}, {"Version 2,1", "Version 2,1"}}));

  struct Bad {
    const char* find;
    const char* replacement;
    bool regex;
  };
  // Refused rules: an unbalanced group, $7 naming a group the pattern lacks, and an empty plain
  // search; each gives kInvalid with no changes.
  for (const Bad& bad : {Bad{"(", "x", true}, Bad{"a", "$7", true}, Bad{"", "x", false}}) {
    rule.find = bad.find;
    rule.replacement = bad.replacement;
    rule.regex = bad.regex;
    const CleanupReport refused = ReplaceText(*tm_, rule, CleanupOptions());
    EXPECT_EQ(refused.result, CleanupResult::kInvalid) << bad.find << " " << bad.replacement;
    EXPECT_TRUE(refused.changes.empty());
  }
}

// A byte windows-1252 leaves undefined, which old TMs may hold, stays as it
// is beside a replacement.
TEST_F(CleanupTest, ReplaceKeepsEveryOtherByte) {
  // The search is in capitals while the target is not, so the match ignores case and the bytes
  // around it must stay as they were.
  AddAll({MakeEntry("Save", "Enregistrer \x81\x9D \xE9t\xE9")});
  ReplaceRule rule;
  rule.find = "ENREGISTRER";
  rule.replacement = "Sauver";
  ASSERT_TRUE(ReplaceText(*tm_, rule, CleanupOptions()).ok());
  EXPECT_EQ(Saved(), (Pairs{{"Save", "Sauver \x81\x9D \xE9t\xE9"}}));
}

// Every failed step of a clean-up's commit, and a cancellation, leave the
// TM as it was.
TEST_F(CleanupTest, AllOrNothing) {
  // 3000 distinct sources: a letter from i % 26 followed by 1 + i / 26 q's (i = 27 gives "Entry
  // bqq"); odd i get empty targets, so 1500 entries are untranslated.
  std::vector<TmEntry> many;
  for (int i = 0; i < 3000; ++i) {
    many.push_back(MakeEntry("Entry " + std::string(1, 'a' + i % 26) + std::string(1 + i / 26, 'q'),
                         i % 2 ? "" : "Cible"));
  }
  AddAll(many);
  const Pairs before = Saved();

  CleanupOptions cancelling;
  // Returning false once done reaches 1024 cancels the clean-up part way through.
  cancelling.progress = [](int64_t done, int64_t) { return done < 1024; };
  EXPECT_EQ(RemoveUntranslated(*tm_, cancelling).result, CleanupResult::kCancelled);
  EXPECT_FALSE(tm_->HasUncommittedChanges());
  EXPECT_EQ(Saved(), before);
  // Stopped while the TM writes, in its commit: the journal, or the index.
  for (int stopAtWrite : {1, 2}) {
    int writes = 0;
    // A write counts as done when done equals whole; returning false then stops the commit at its
    // first write (1) or at its second (2).
    tm_->SetChangeProgress([&](uint64_t done, uint64_t whole) {
      if (done == whole) ++writes;
      return writes < stopAtWrite;
    });
    EXPECT_EQ(RemoveUntranslated(*tm_, CleanupOptions()).result, CleanupResult::kCancelled)
        << stopAtWrite;
    // Restored before the fault loop so those later commits are not stopped too.
    tm_->SetChangeProgress(LoadProgress());
    EXPECT_FALSE(tm_->HasUncommittedChanges());
    EXPECT_EQ(Saved(), before);
  }

  // FailOperation(n) makes the nth operation fail and 0 turns that off; the loop ends at the first
  // n beyond every operation the clean-up makes, when it succeeds.
  for (int n = 1; n <= 12; ++n) {
    env_.FailOperation(n);
    const CleanupReport report = RemoveUntranslated(*tm_, CleanupOptions());
    env_.FailOperation(0);
    if (report.ok()) break;
    EXPECT_EQ(report.result, CleanupResult::kTmFailed) << n;
    EXPECT_EQ(report.deleted, 0);
    EXPECT_EQ(Saved(), before) << n;
  }

  // A pending add makes the clean-up refuse outright with kUncommitted.
  ASSERT_EQ(tm_->Add(MakeEntry("Pending", "")), AddOutcome::kAdded);
  EXPECT_EQ(RemoveUntranslated(*tm_, CleanupOptions()).result, CleanupResult::kUncommitted);
}

}  // namespace
