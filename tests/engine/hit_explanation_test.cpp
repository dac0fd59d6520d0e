// Explaining a hit: the marks are the words the score did not count, the
// explanation's score is the query's own, and the marked text keeps every
// byte of the hit's text.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/hit_explanation.h"
#include "tests/engine/entry_maker.h"
#include "tests/engine/tm_fixture.h"

namespace {

struct ExplainCase {
  const char* query;
  const char* hit;
  bool concordance;
  const char* marked;  // as WdiffText writes it
  int32_t percent;
};

TEST(HitExplanationTest, WhatTheMarksShow) {
  const ExplainCase cases[] = {
      // A word the query lacks, and one the hit lacks in its place.
      {"Delete new files", "Delete old files", false, "Delete [-old-] {+new+} files", 66},
      {"Delete all files from the folder", "Delete files from folder", false,
       "Delete {+all+} files from {+the+} folder", 80},
      // Runs of words are marked whole; the query's words keep its case.
      {"Open the file", "Open the old red file now.", false, "Open the [-old red-] file [-now-].", 66},
      {"Save All Open Windows now", "Save windows", false, "Save {+All Open+} windows {+now+}", 57},
      // In a concordance, the hit's other words cost nothing, unless all the
      // query's words are found: then the texts' differences cost.
      {"the file", "Open the file now", true, "[-Open -]the file[- now-]", 98},
      {"the big file", "Open the file", true, "Open the {+big+} file", 66},
      // The words alone score 100 %: where the texts differ is marked.
      {"Delete 12 files", "Delete 3 files", false, "Delete [-3-]{+12+} files", 99},
      {"Open the file.", "open the file!", false, "[-open-]{+Open+} the file[-!-]{+.+}", 99},
      {"b a", "a b", false, "[-a -]b{+ a+}", 98},
      {"Open the file", "Open the file", false, "Open the file", 100},
      // Nothing in common: every word is marked, the query's at the end.
      {"alpha", "beta gamma", false, "[-beta gamma-] {+alpha+}", 0},
  };
  for (const ExplainCase& c : cases) {
    const HitExplanation e = ExplainHit(c.query, c.hit, KeyRules::kBytes, c.concordance);
    ASSERT_TRUE(e.valid);
    EXPECT_EQ(WdiffText(e.pieces), c.marked) << c.query << " / " << c.hit;
    EXPECT_EQ(e.percent, c.percent) << c.query << " / " << c.hit;
  }
}

TEST(HitExplanationTest, ScriptsWithoutSpacesAndRightToLeft) {
  // 我喜欢猫 against 我喜欢狗: the dictionary's words, no blanks added.
  const HitExplanation cjk = ExplainHit("\xE6\x88\x91\xE5\x96\x9C\xE6\xAC\xA2\xE7\x8C\xAB",
                                        "\xE6\x88\x91\xE5\x96\x9C\xE6\xAC\xA2\xE7\x8B\x97",
                                        KeyRules::kUnicode, false);
  EXPECT_EQ(WdiffText(cjk.pieces),
            "\xE6\x88\x91\xE5\x96\x9C\xE6\xAC\xA2[-\xE7\x8B\x97-]{+\xE7\x8C\xAB+}");
  EXPECT_EQ(cjk.percent, 66);
  // Hebrew: marks stand in the order the text is stored, which a display
  // lays out right to left.
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  const std::string olam = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
  const std::string gadol = "\xD7\x92\xD7\x93\xD7\x95\xD7\x9C";
  const HitExplanation rtl =
      ExplainHit(shalom + " " + olam, shalom + " " + gadol + " " + olam, KeyRules::kUnicode, false);
  EXPECT_EQ(WdiffText(rtl.pieces), shalom + " [-" + gadol + "-] " + olam);
}

TEST(HitExplanationTest, AUtf8TextThatIsNotWellFormedIsNotExplained) {
  EXPECT_FALSE(ExplainHit("ab\xC3", "ab", KeyRules::kUnicode, false).valid);
}

// Every hit of every query, explained: the same score, float for float;
// the words left unmarked are the words counted; the hit's text whole.
TEST_F(TmFixture, ExplanationsAgreeWithTheScoresOfRandomQueries) {
  static const char* const kWords[] = {"open", "Open", "file", "the", "a", "b", "new", "x]", "Save"};
  static const char* const kGaps[] = {" ", "  ", ", ", "&", "-", "1", " 2 "};
  std::mt19937 random(7);
  auto text = [&](int most) {
    std::string t;
    for (unsigned n = 1 + random() % most; n > 0; --n) {
      if (!t.empty()) t += kGaps[random() % std::size(kGaps)];
      t += kWords[random() % std::size(kWords)];
    }
    return random() % 4 == 0 ? t + "!" : t;
  };
  for (int i = 0; i < 300; ++i) tm_.Add(MakeEntry(text(6), "t"));
  int explained = 0;
  for (int q = 0; q < 300; ++q) {
    const std::string query = text(7);
    const bool concordance = q % 3 == 0;
    for (const TmHit& hit : tm_.Query(query, QueryOptions{1 + q % 90, concordance})) {
      TmEntry entry;
      ASSERT_TRUE(tm_.Get(hit.id, &entry));
      const HitExplanation e = ExplainHit(query, entry.source, KeyRules::kBytes, concordance);
      ASSERT_EQ(e.score, hit.score) << query << " / " << entry.source;
      ASSERT_EQ(e.percent, hit.percent);
      std::string hitText;
      for (const MarkedPiece& piece : e.pieces) {
        if (piece.kind != PieceKind::kQueryOnly) hitText += piece.text;
      }
      ASSERT_EQ(hitText, entry.source) << query;
      int32_t counted = 0;
      for (const ExplainedWord& w : e.hitWords) counted += w.partner >= 0 ? 1 : 0;
      ASSERT_EQ(counted, e.common);
      ++explained;
    }
  }
  EXPECT_GT(explained, 1000);
}

}  // namespace
