// A TM against a model of it: random adds, edits, deletes, clean-ups,
// commits, rollbacks, compactions and reopenings, with crashes (a process that
// stops without a word, and a power cut that loses what was never synced)
// and refused writes at random points. After each step the TM holds what
// the model says: every change since the last commit, or after a crash or
// a failed commit exactly what that commit left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "engine/source_key.h"
#include "maintenance/delete_found.h"
#include "maintenance/duplicates.h"
#include "maintenance/untranslated.h"
#include "engine/test_peers.h"
#include "tests/engine/fault_injection_env.h"
#include "tests/engine/tm_fixture.h"

namespace {

// The TM as it should be: its entries in order, with the IDs the TM gave.
struct Model {
  struct Held {
    EntryId id;
    TmEntry entry;
  };
  std::vector<Held> current;
  std::vector<TmEntry> committed;
  bool changed = false;  // since the last commit

  int Find(EntryId id) const {
    for (size_t i = 0; i < current.size(); ++i) {
      if (current[i].id == id) return static_cast<int>(i);
    }
    return -1;
  }
  // Whether another entry than `except` has the texts the duplicate test
  // compares.
  bool HoldsTexts(const TmEntry& entry, int except) const {
    for (size_t i = 0; i < current.size(); ++i) {
      const TmEntry& held = current[i].entry;
      if (static_cast<int>(i) != except && held.source == entry.source &&
          held.target == entry.target && held.type == entry.type) {
        return true;
      }
    }
    return false;
  }
  void Commit() {
    changed = false;
    committed.clear();
    for (const Held& held : current) committed.push_back(held.entry);
  }
};

bool HasNoWords(const std::string& source) {
  return SourceKey(source.c_str(), KeyRules::kBytes).empty();
}

class ModelTest : public testing::Test {
 protected:
  void SetUp() override { path_ = dir_.File("model.vrx"); }

  void Open() {
    tm_ = std::make_unique<FileTm>(&env_);
    TmOpenOptions options;
    options.writable = options.createIfMissing = true;
    options.forNew = TmInfo{"EN-US", "FR-FR", "windows-1252"};
    ASSERT_EQ(tm_->Open(path_, options), OpenResult::kOpened)
        << static_cast<int>(tm_->LastFailure().openResult);
  }

  // Reads the IDs again after a reopening, checking the committed entries.
  void Reload() {
    model_.current.clear();
    model_.changed = false;
    auto it = tm_->NewIterator();
    for (; it->Valid(); it->Next()) model_.current.push_back({it->id(), it->entry()});
    ASSERT_TRUE(it->status().ok());
    std::vector<TmEntry> entries;
    for (const auto& held : model_.current) entries.push_back(held.entry);
    ASSERT_EQ(entries, model_.committed);
  }

  // A crash in a commit leaves the TM as before it or as after it.
  void ReloadAfterCrash() {
    std::vector<TmEntry> entries;
    auto it = tm_->NewIterator();
    for (; it->Valid(); it->Next()) entries.push_back(it->entry());
    ASSERT_TRUE(it->status().ok());
    std::vector<TmEntry> wanted;
    for (const auto& held : model_.current) wanted.push_back(held.entry);
    if (entries == wanted) model_.Commit();
    Reload();
  }

  void ExpectTmAsModel() {
    std::vector<EntryId> ids;
    std::vector<TmEntry> entries;
    auto it = tm_->NewIterator();
    for (; it->Valid(); it->Next()) {
      ids.push_back(it->id());
      entries.push_back(it->entry());
    }
    ASSERT_TRUE(it->status().ok());
    ASSERT_EQ(entries.size(), model_.current.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      ASSERT_EQ(entries[i], model_.current[i].entry) << i;
      ASSERT_EQ(ids[i], model_.current[i].id) << i;
    }
    ASSERT_EQ(tm_->EntryCount(), static_cast<int32_t>(entries.size()));
  }

  TmEntry RandomEntry() {
    static const char* const kSources[] = {"Open the file", "Save the file", "Close",
                                           "Print the page", "Open the window", "2009",
                                           "Delete all files", "Copy", "Paste here"};
    static const char* const kTargets[] = {"Ouvrir", "Enregistrer", "Fermer", "Imprimer",
                                           "Copier", ""};
    TmEntry entry;
    entry.source = kSources[random_() % 9];
    if (random_() % 3 == 0) entry.source += " " + std::to_string(random_() % 50);
    entry.target = kTargets[random_() % 6] + std::string(random_() % 300, 'x');
    if (random_() % 4 == 0) entry.id = "ID" + std::to_string(random_() % 10);
    return entry;
  }

  EntryId RandomId() {
    if (model_.current.empty() || random_() % 8 == 0) return EntryId(random_() % 5000);
    return model_.current[random_() % model_.current.size()].id;
  }

  void Step();
  void CleanUp();

  ScratchDir dir_;
  std::string path_;
  FaultInjectionEnv env_;
  std::unique_ptr<FileTm> tm_;
  Model model_;
  std::mt19937 random_;
};

void ModelTest::Step() {
  const unsigned what = random_() % 100;
  if (what < 35) {
    const TmEntry entry = RandomEntry();
    EntryId id;
    const AddOutcome outcome = tm_->Add(entry, &id);
    const AddOutcome expected = HasNoWords(entry.source)        ? AddOutcome::kEmpty
                                : model_.HoldsTexts(entry, -1) ? AddOutcome::kAlreadyPresent
                                                               : AddOutcome::kAdded;
    ASSERT_EQ(outcome, expected) << entry.source;
    if (outcome == AddOutcome::kAdded) {
      model_.current.push_back({id, entry});
      model_.changed = true;
    }
  } else if (what < 50) {
    const EntryId id = RandomId();
    const TmEntry entry = random_() % 3 == 0 && !model_.current.empty()
                              ? model_.current[random_() % model_.current.size()].entry
                              : RandomEntry();
    const int at = model_.Find(id);
    const ChangeOutcome expected = at < 0                            ? ChangeOutcome::kNotFound
                                   : HasNoWords(entry.source)        ? ChangeOutcome::kEmpty
                                   : model_.HoldsTexts(entry, at)    ? ChangeOutcome::kDuplicate
                                                                     : ChangeOutcome::kDone;
    EntryId updated;
    ASSERT_EQ(tm_->Update(id, entry, &updated), expected)
        << static_cast<int>(tm_->LastFailure().cause) << " " << tm_->LastFailure().status.message();
    if (expected == ChangeOutcome::kDone) {
      model_.current.erase(model_.current.begin() + at);
      model_.current.push_back({updated, entry});
      model_.changed = true;
    }
  } else if (what < 62) {
    const EntryId id = RandomId();
    const int at = model_.Find(id);
    ASSERT_EQ(tm_->Delete(id), at < 0 ? ChangeOutcome::kNotFound : ChangeOutcome::kDone);
    if (at >= 0) {
      model_.current.erase(model_.current.begin() + at);
      model_.changed = true;
    }
  } else if (what < 70) {
    // A commit, now and then with a write refused somewhere in it.
    const bool failing = random_() % 3 == 0;
    if (failing) env_.FailOperation(1 + static_cast<int>(random_() % 12));
    const bool committed = tm_->Commit();
    env_.FailOperation(0);
    if (committed) {
      model_.Commit();
    } else {
      // Back at the last commit, with the IDs it had.
      tm_->Close();
      Open();
      Reload();
    }
  } else if (what < 75) {
    // A process killed in the middle of its commit, and now and then the
    // power cut as well: the TM is at one commit or the other.
    env_.CrashAtOperation(1 + static_cast<int>(random_() % 14));
    const bool committed = tm_->Commit();
    const bool crashed = env_.crashed();
    env_.CrashAtOperation(0);
    if (!crashed) {
      ASSERT_TRUE(committed);
      model_.Commit();
      return;
    }
    TmEngineTestPeer::AbandonLikeAKilledProcess(tm_->store());
    if (random_() % 2 == 0) env_.DropUnsyncedFileData();
    tm_.reset();
    Open();
    ReloadAfterCrash();
  } else if (what < 80) {
    ASSERT_TRUE(tm_->Rollback());
    tm_->Close();
    Open();
    Reload();
  } else if (what < 85) {
    const bool compacted = tm_->Compact();
      if (compacted) model_.Commit();
    // Every ID the model holds still names its entry for this FileTm.
  } else if (what < 92) {
    // A process that stops: nothing rolled back, nothing closed; and now
    // and then a power cut that loses what was never synced.
    TmEngineTestPeer::AbandonLikeAKilledProcess(tm_->store());
    if (random_() % 2 == 0) env_.DropUnsyncedFileData();
    tm_.reset();
    Open();
    Reload();
  } else if (what < 96) {
    CleanUp();
  } else {
    tm_->Close();
    Open();
    Reload();
  }
}

// A clean-up, now and then a dry run or one whose commit fails.
void ModelTest::CleanUp() {
  const unsigned kind = random_() % 3;
  CleanupOptions options;
  options.dryRun = random_() % 4 == 0;
  const bool failing = !options.dryRun && random_() % 3 == 0;
  if (failing) env_.FailOperation(1 + static_cast<int>(random_() % 10));
  SearchFilter ferm;
  ferm.target = TextCondition{"FERM", TextMatch::kPhrase};
  const CleanupReport report = kind == 0   ? RemoveDuplicates(*tm_, options)
                               : kind == 1 ? RemoveUntranslated(*tm_, options)
                                           : DeleteFound(*tm_, ferm, options);
  env_.FailOperation(0);
  if (model_.changed) {
    ASSERT_EQ(report.result, CleanupResult::kUncommitted);
    return;
  }
  // What it deletes, by the model.
  std::vector<bool> going(model_.current.size());
  for (size_t i = 0; i < going.size(); ++i) {
    const TmEntry& entry = model_.current[i].entry;
    if (kind == 0) {
      for (size_t later = i + 1; later < going.size(); ++later) {
        going[i] = going[i] || (model_.current[later].entry.source == entry.source &&
                                model_.current[later].entry.target == entry.target);
      }
    } else if (kind == 1) {
      going[i] = entry.target.empty() || entry.target == entry.source;
    } else {
      std::string lower = entry.target;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      going[i] = lower.find("ferm") != std::string::npos;
    }
  }
  if (!report.ok()) {
    ASSERT_EQ(report.result, CleanupResult::kTmFailed);
    return;
  }
  ASSERT_EQ(report.deleted, std::count(going.begin(), going.end(), true));
  if (options.dryRun) return;
  std::vector<Model::Held> kept;
  for (size_t i = 0; i < going.size(); ++i) {
    if (!going[i]) kept.push_back(model_.current[i]);
  }
  model_.current = kept;
  model_.Commit();
}

TEST_F(ModelTest, TheTmIsAlwaysWhatTheModelSays) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random_.seed(seed);
    std::remove(path_.c_str());
    model_ = Model();
    Open();
    for (int step = 0; step < 250; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      Step();
      if (HasFatalFailure()) return;
      ExpectTmAsModel();
      if (HasFatalFailure()) return;
    }
    tm_.reset();
  }
}

}  // namespace
