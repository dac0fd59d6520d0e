// Adapting a hit that differs from the query only in numbers or
// placeholders, and refusing to guess where a number cannot be placed.

#include <gtest/gtest.h>

#include <string>

#include "engine/number_adaptation.h"

namespace {

struct AdaptCase {
  const char* query;
  const char* source;
  const char* target;
  Adaptation adaptation;
  const char* offered;  // the target offered
};

TEST(NumberAdaptationTest, WhatIsAdaptedAndWhatIsNot) {
  const AdaptCase cases[] = {
      {"Delete 12 files from the folder", "Delete 3 files from the folder",
       "Supprimer 3 fichiers du dossier", Adaptation::kAdapted, "Supprimer 12 fichiers du dossier"},
      // Separators as written: one number each.
      {"Pay 1,250.50 now", "Pay 3.75 now", "Payez 3.75 maintenant", Adaptation::kAdapted,
       "Payez 1,250.50 maintenant"},
      {"10\xC2\xA0" "000 items", "20\xC2\xA0" "000 items", "20\xC2\xA0" "000 \xC3\xA9l\xC3\xA9ments",
       Adaptation::kAdapted, "10\xC2\xA0" "000 \xC3\xA9l\xC3\xA9ments"},
      // Numbers that trade places, and one that stays.
      {"Page 5 of 9", "Page 2 of 9", "Seite 2 von 9", Adaptation::kAdapted, "Seite 5 von 9"},
      {"From 5 to 3", "From 3 to 5", "De 3 \xC3\xA0 5", Adaptation::kAdapted, "De 5 \xC3\xA0 3"},
      // Placeholders that differ in their number or name.
      {"Hello {1}, you have %2$d mails", "Hello {0}, you have %1$d mails",
       "Bonjour {0}, vous avez %1$d courriels", Adaptation::kAdapted,
       "Bonjour {1}, vous avez %2$d courriels"},
      {"Press <b>OK</b>", "Press <i>OK</i>", "Appuyez sur <i>OK</i>", Adaptation::kAdapted,
       "Appuyez sur <b>OK</b>"},
      // Cannot be placed: twice in the target, not there at all, or a part
      // of the source that stands for two of the query's.
      {"3 of 12", "3 of 3", "3 sur 3", Adaptation::kNotPlaced, "3 sur 3"},
      {"Delete 12 files", "Delete 3 files", "Supprimer trois fichiers", Adaptation::kNotPlaced,
       "Supprimer trois fichiers"},
      {"Delete 13 files", "Delete 3 files", "Supprimer 13 fichiers (3)", Adaptation::kAdapted,
       "Supprimer 13 fichiers (13)"},
      // Not only numbers, or nothing different: offered as stored.
      {"Delete 12 old files", "Delete 3 files", "Supprimer 3 fichiers", Adaptation::kNone,
       "Supprimer 3 fichiers"},
      {"Delete 3 files", "Delete 3 files", "Supprimer 3 fichiers", Adaptation::kNone,
       "Supprimer 3 fichiers"},
      {"Delete 3 Files", "Delete 3 files", "Supprimer 3 fichiers", Adaptation::kNone,
       "Supprimer 3 fichiers"},
      {"Save 100%", "Save 50%", "Enregistrer 50 %", Adaptation::kAdapted, "Enregistrer 100 %"},
      {"Version 2.0", "Version 2", "Version 2", Adaptation::kAdapted, "Version 2.0"},
  };
  for (const AdaptCase& c : cases) {
    const AdaptedTarget adapted = AdaptTarget(c.query, c.source, c.target);
    EXPECT_EQ(adapted.adaptation, c.adaptation) << c.query << " / " << c.source;
    EXPECT_EQ(adapted.target, c.offered) << c.query << " / " << c.source;
  }
}

TEST(NumberAdaptationTest, WhatWasReplacedAndWhatCouldNotBePlaced) {
  const AdaptedTarget adapted =
      AdaptTarget("Copy 12 of 40 files", "Copy 3 of 4 files", "4 fichiers : 3 copi\xC3\xA9s");
  ASSERT_EQ(adapted.adaptation, Adaptation::kAdapted);
  EXPECT_EQ(adapted.target, "40 fichiers : 12 copi\xC3\xA9s");
  ASSERT_EQ(adapted.replaced.size(), 2u);
  EXPECT_EQ(adapted.target.substr(adapted.replaced[0].begin, 2), "40");
  EXPECT_EQ(adapted.replaced[0].stored, "4");
  EXPECT_EQ(adapted.target.substr(adapted.replaced[1].begin, 2), "12");
  EXPECT_EQ(adapted.replaced[1].stored, "3");

  const AdaptedTarget twice = AdaptTarget("3 of 12", "3 of 3", "3 sur 3");
  EXPECT_EQ(twice.unplaced, "3");
  EXPECT_TRUE(twice.standsForTwo);
  const AdaptedTarget missing = AdaptTarget("Delete 12 files", "Delete 3 files", "Supprimer 33");
  EXPECT_EQ(missing.unplaced, "3");
  EXPECT_FALSE(missing.standsForTwo);
  EXPECT_EQ(missing.unplacedCount, 0);
}

}  // namespace
