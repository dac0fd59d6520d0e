// Searching a TM on both sides: words, phrases and regular expressions,
// with and without letter case, by type and ID; the word indexes that
// spare a search most entries must find what reading every entry finds,
// and follow every change.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/source_key.h"
#include "tests/engine/entry_maker.h"
#include "tests/engine/tm_fixture.h"

namespace {

// Words matches whole key words in any order; unlike Phrase and Regex it takes no case flag, and
// the cases below show it ignoring case.
TextCondition Words(const std::string& text) { return TextCondition{text, TextMatch::kWords}; }
TextCondition Phrase(const std::string& text, bool matchCase = false) {
  return TextCondition{text, TextMatch::kPhrase, matchCase};
}
TextCondition Regex(const std::string& text, bool matchCase = false) {
  return TextCondition{text, TextMatch::kRegex, matchCase};
}

// An unset type or ID puts no limit on the search, while an empty string asks for entries with no
// type, as the "no type" case shows.
SearchFilter Filter(TextCondition source, TextCondition target = TextCondition(),
                std::optional<std::string> type = std::nullopt,
                std::optional<std::string> id = std::nullopt) {
  SearchFilter filter;
  filter.source = std::move(source);
  filter.target = std::move(target);
  filter.type = std::move(type);
  filter.id = std::move(id);
  return filter;
}

// The sources of what `filter` finds, in order.
std::vector<std::string> Found(TranslationMemory& tm, const SearchFilter& filter,
                               Status* status = nullptr) {
  std::vector<std::string> sources;
  auto it = tm.Search(filter);
  for (; it->Valid(); it->Next()) sources.push_back(it->entry().source);
  // With a status pointer the caller checks the iterator's final status itself, so expected
  // failures are not reported as test failures.
  if (status) {
    *status = it->status();
  } else {
    EXPECT_TRUE(it->status().ok()) << it->status().message();
  }
  return sources;
}

class SearchTest : public TmFixture {
 protected:
  // Asserts each add succeeded, naming the source that did not.
  void AddAll(const std::vector<TmEntry>& entries) {
    for (const TmEntry& entry : entries) {
      ASSERT_EQ(tm_.Add(entry), AddOutcome::kAdded) << entry.source;
    }
  }
};

using Sources = std::vector<std::string>;

TEST_F(SearchTest, WhatEachKindOfConditionFinds) {
  // windows-1252: \xEA is "ê", \xDF "ß".
  AddAll({MakeEntry("Open the file", "Ouvrir le fichier", "", "A1"),
          MakeEntry("Save the File now", "Enregistrer le fichier maintenant", "Help"),
          MakeEntry("Close the window", "Fermer la fen\xEAtre"),
          MakeEntry("Gro\xDF" "e Stra\xDF" "e", "Big street"),
          MakeEntry("2009 report", "Rapport 2009"),
          MakeEntry("File-based", "Bas\xE9 sur des FICHIERS")});
  struct Case {
    const char* what;
    SearchFilter filter;
    Sources found;
  };
  // Each case lists the sources found in the order the entries were added; "whole words only"
  // leaves out FICHIERS, while a phrase matches parts of words.
  const Case kCases[] = {
      {"a word, any case", Filter(Words("FILE")), {"Open the file", "Save the File now", "File-based"}},
      {"every word, any order", Filter(Words("file open")), {"Open the file"}},
      {"whole words only", Filter({}, Words("fichier")), {"Open the file", "Save the File now"}},
      {"a phrase, parts of words too", Filter({}, Phrase("le fich")),
       {"Open the file", "Save the File now"}},
      {"a phrase across case", Filter({}, Phrase("FEN\xCATRE")), {"Close the window"}},
      {"a phrase, case matching", Filter({}, Phrase("FEN\xCATRE", true)), {}},
      {"a phrase, case matching, found", Filter({}, Phrase("fen\xEAtre", true)), {"Close the window"}},
      {"full case folding", Filter(Phrase("STRASSE")), {"Gro\xDF" "e Stra\xDF" "e"}},
      {"a regular expression", Filter(Regex("^s.*NOW$")), {"Save the File now"}},
      {"a regular expression, case matching", Filter(Regex("^f", true)), {}},
      {"no words: as a phrase", Filter(Words("2009")), {"2009 report"}},
      {"no words in the target", Filter({}, Words("2009")), {"2009 report"}},
      {"by type", Filter({}, {}, std::string("Help")), {"Save the File now"}},
      {"by ID", Filter({}, {}, {}, std::string("A1")), {"Open the file"}},
      {"no type", Filter(Words("the"), {}, std::string("")),
       {"Open the file", "Close the window"}},
      {"both sides", Filter(Words("the"), Words("fichier")), {"Open the file", "Save the File now"}},
      {"nothing asked: everything",
       SearchFilter(),
       {"Open the file", "Save the File now", "Close the window", "Gro\xDF" "e Stra\xDF" "e",
        "2009 report", "File-based"}},
  };
  // The case's description goes with any mismatch, and one failing case does not stop the rest.
  for (const Case& c : kCases) {
    EXPECT_EQ(Found(tm_, c.filter), c.found) << c.what;
  }
}

TEST_F(SearchTest, AUtf8TmFoldsEveryScript) {
  // Reopens the TM as a new UTF-8 one with Russian targets, replacing the file the fixture made.
  tm_.Close();
  TmOpenOptions options;
  options.writable = options.createIfMissing = options.replaceExisting = true;
  options.forNew = TmInfo{"EN-US", "RU-RU", "UTF-8"};
  ASSERT_EQ(tm_.Open(path_, options), OpenResult::kOpened);
  AddAll({MakeEntry("Open the file", u8"Открыть файл"),
          MakeEntry("Files", u8"ФАЙЛЫ И ПАПКИ"),
          MakeEntry("Greek", u8"ΟΔΟΣ"),
          MakeEntry("Japanese", u8"ファイルを開く")});
  // A whole-word search for ФАЙЛ finds файл across case but not ФАЙЛЫ; the phrase below finds
  // both.
  EXPECT_EQ(Found(tm_, Filter({}, Words(u8"ФАЙЛ"))), Sources{"Open the file"});
  EXPECT_EQ(Found(tm_, Filter({}, Phrase(u8"файл"))), (Sources{"Open the file", "Files"}));
  EXPECT_EQ(Found(tm_, Filter({}, Phrase(u8"οδος"))), Sources{"Greek"});
  // Regular expressions see Unicode script classes in a UTF-8 TM.
  EXPECT_EQ(Found(tm_, Filter({}, Regex(u8"^\\p{Script=Cyrillic}+ И"))), Sources{"Files"});
  EXPECT_EQ(Found(tm_, Filter({}, Phrase(u8"ファイル"))), Sources{"Japanese"});
}

TEST_F(SearchTest, WhatCannotBeSearchedForSaysWhy) {
  AddAll({MakeEntry("Open the file", "Ouvrir le fichier")});
  Status status;
  // An unbalanced parenthesis yields no hits and an invalid-argument status whose message names
  // the regular expression.
  EXPECT_TRUE(Found(tm_, Filter(Regex("(unclosed")), &status).empty());
  EXPECT_EQ(status.code(), Status::Code::kInvalidArgument);
  EXPECT_NE(status.message().find("regular expression"), std::string::npos) << status.message();
  // An expression that backtracks for ever gives up rather than hang.
  AddAll({MakeEntry(std::string(40, 'a') + "!", "x")});
  // Forty a's then '!' make ^(a+)+$ fail only after trying every split of the a's, so the search
  // must give up with invalid argument.
  Found(tm_, Filter(Regex("^(a+)+$")), &status);
  EXPECT_EQ(status.code(), Status::Code::kInvalidArgument);
}

// The target index, once built, follows adds, edits, deletes, rollbacks
// and compactions; so does the source index.
TEST_F(SearchTest, TheIndexesFollowEveryChange) {
  EntryId open, save;
  ASSERT_EQ(tm_.Add(MakeEntry("Open the file", "Ouvrir le fichier"), &open), AddOutcome::kAdded);
  ASSERT_EQ(tm_.Add(MakeEntry("Save the file", "Enregistrer le fichier"), &save), AddOutcome::kAdded);
  ASSERT_TRUE(tm_.Commit());
  const SearchFilter fichier = Filter({}, Words("fichier"));
  EXPECT_EQ(Found(tm_, fichier), (Sources{"Open the file", "Save the file"}));

  // The add is not committed yet, but the index already holds it.
  ASSERT_EQ(tm_.Add(MakeEntry("Print the file", "Imprimer le fichier")), AddOutcome::kAdded);
  EXPECT_EQ(Found(tm_, fichier), (Sources{"Open the file", "Save the file", "Print the file"}));
  ASSERT_EQ(tm_.Update(open, MakeEntry("Open the document", "Ouvrir le document")),
            ChangeOutcome::kDone);
  ASSERT_EQ(tm_.Delete(save), ChangeOutcome::kDone);
  EXPECT_EQ(Found(tm_, fichier), Sources{"Print the file"});
  EXPECT_EQ(Found(tm_, Filter({}, Words("document"))), Sources{"Open the document"});
  EXPECT_EQ(Found(tm_, Filter(Words("document"))), Sources{"Open the document"});

  // Rollback returns to the last commit: the print entry goes, and the edited and deleted entries
  // come back as they were.
  ASSERT_TRUE(tm_.Rollback());
  EXPECT_EQ(Found(tm_, fichier), (Sources{"Open the file", "Save the file"}));
  EXPECT_TRUE(Found(tm_, Filter(Words("document"))).empty());

  ASSERT_EQ(tm_.Delete(open), ChangeOutcome::kDone);
  // After compaction the index still lists just the saved entry, and takes a later add in order.
  ASSERT_TRUE(tm_.Compact());
  EXPECT_EQ(Found(tm_, fichier), Sources{"Save the file"});
  ASSERT_EQ(tm_.Add(MakeEntry("Close the file", "Fermer le fichier")), AddOutcome::kAdded);
  EXPECT_EQ(Found(tm_, fichier), (Sources{"Save the file", "Close the file"}));
}

// A search the word indexes answer finds exactly what testing every entry
// finds, over random texts and random changes.
TEST_F(SearchTest, TheIndexesFindWhatReadingEveryEntryFinds) {
  // Few words, with FILE beside file, so random texts often share words.
  static const char* const kWords[] = {"file", "open", "the", "Save", "print", "page",
                                       "window", "close", "a", "FILE", "new", "x"};
  std::mt19937 random(5);
  auto text = [&] {
    std::string words;
    for (unsigned n = 1 + random() % 5; n > 0; --n) {
      words += std::string(words.empty() ? "" : " ") + kWords[random() % 12];
    }
    return words;
  };
  std::vector<EntryId> ids;
  // Every fifth step deletes a random entry already added; the rest add entries with random texts
  // on both sides.
  for (int step = 0; step < 600; ++step) {
    EntryId id;
    if (step % 5 == 4 && !ids.empty()) {
      tm_.Delete(ids[random() % ids.size()]);
    } else if (tm_.Add(MakeEntry(text(), text()), &id) == AddOutcome::kAdded) {
      ids.push_back(id);
    }
    // Every 50 steps, ten searches are checked against a full walk.
    if (step % 50 != 0) continue;
    for (int query = 0; query < 10; ++query) {
      // query % 3 picks the conditions: 0 gives both sides, 1 neither (every entry), 2 the target
      // only.
      const SearchFilter filter = Filter(query % 3 == 0 ? Words(text()) : TextCondition{},
                                   query % 3 != 1 ? Words(text()) : TextCondition{});
      // The same conditions tested on every entry of a plain walk.
      Sources expected;
      // An empty condition yields a key with no words, so holdsAll accepts every text on that
      // side.
      const SourceKey sourceWords(filter.source.text.c_str());
      const SourceKey targetWords(filter.target.text.c_str());
      // True when each key word wanted equals, in length and bytes, some key word of the text;
      // order and repeats do not matter.
      auto holdsAll = [](const std::string& text, const SourceKey& wanted) {
        const SourceKey key(text.c_str());
        for (const KeyWord& w : wanted.Words()) {
          bool held = false;
          for (const KeyWord& k : key.Words()) {
            held |= k.length == w.length && std::equal(k.bytes, k.bytes + k.length, w.bytes);
          }
          if (!held) return false;
        }
        return true;
      };
      // The walk must list entries in the same order a search reports them, so the two lists
      // compare directly.
      for (auto it = tm_.NewIterator(); it->Valid(); it->Next()) {
        if (holdsAll(it->entry().source, sourceWords) &&
            holdsAll(it->entry().target, targetWords)) {
          expected.push_back(it->entry().source);
        }
      }
      // The assert stops the test at the first mismatch, printing both conditions.
      ASSERT_EQ(Found(tm_, filter), expected) << filter.source.text << " / " << filter.target.text;
    }
  }
}

}  // namespace

namespace {

// A concordance of the targets scores the share of the text's words each
// target holds, as a concordance of the sources does.
TEST_F(SearchTest, AConcordanceOfTheTargets) {
  AddAll({MakeEntry("Open the file", "Ouvrir le fichier"),
          MakeEntry("Save the document", "Enregistrer le document"),
          MakeEntry("Print", "Imprimer le fichier et le document"),
          MakeEntry("Close", "Fermer")});
  QueryOptions options;
  // inTargets makes Query score each entry's target; the sources are read back only to name the
  // hits.
  options.inTargets = true;
  // Shares options with the test, setting only its threshold per call.
  auto hits = [&](const std::string& text, int32_t threshold) {
    options.threshold = threshold;
    std::vector<std::pair<int32_t, std::string>> found;
    for (const TmHit& hit : tm_.Query(text, options)) {
      TmEntry entry;
      EXPECT_TRUE(tm_.Get(hit.id, &entry));
      found.emplace_back(hit.percent, entry.source);
    }
    return found;
  };
  using Hits = std::vector<std::pair<int32_t, std::string>>;
  // Print's target holds both words, 98; each of the others holds one of two, 50, and between
  // those equal scores the later entry, Save, comes first.
  EXPECT_EQ(hits("fichier document", 50),
            (Hits{{98, "Print"}, {50, "Save the document"}, {50, "Open the file"}}));
  // Both targets hold both words at 98; Open's target has fewer words, so it leads, as fewer key
  // words lead among sources.
  EXPECT_EQ(hits("LE FICHIER", 90), (Hits{{98, "Open the file"}, {98, "Print"}}));
  // A target matching the text exactly scores 100.
  EXPECT_EQ(hits("Ouvrir le fichier", 100), (Hits{{100, "Open the file"}}));
  // No target holds the word, so even threshold 1 finds nothing.
  EXPECT_TRUE(hits("fenetre", 1).empty());
}

}  // namespace
