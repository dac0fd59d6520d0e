// Adapting a hit that differs from the query only in numbers or
// placeholders: "Delete 12 files" against a stored "Delete 3 files" →
// "Supprimer 3 fichiers" is offered as "Supprimer 12 fichiers".
//
// The variable parts of a text are
//   numbers        digits, with the separators between digit groups as
//                  written: "3", "1,024", "2.5", "10 000" (no-break space)
//   printf codes   "%s", "%1$d", "%-5.2f" ("%%" is a percent sign)
//   brace codes    "{0}", "{name}", "{0:N2}"
//   inline tags    "<b>", "</b>", "<x id=\"1\"/>"
// A hit is adapted only when its source and the query are the same text
// once their variable parts are taken out, with parts of the same kinds in
// the same order, and some parts differ. Each source part that differs
// must then stand exactly once in the target (as a whole part, so "3" is
// not found in "13"), and stand for one query part only; it is replaced
// there by the query's. Otherwise the target is offered as stored and said
// to be unadapted: nothing is ever guessed.
//
// Texts are bytes in the TM's encoding (windows-1252 or UTF-8); the parts
// are ASCII but for the no-break spaces that group digits, which are
// recognised in both encodings.

#ifndef TARVENNA_ENGINE_NUMBER_ADAPTATION_H_
#define TARVENNA_ENGINE_NUMBER_ADAPTATION_H_

#include <cstdint>
#include <string>
#include <vector>

enum class Adaptation {
  kNone,       // the source and the query differ otherwise, or not at all
  kAdapted,    // the target's numbers (placeholders) are the query's
  kNotPlaced,  // they differ only in numbers, but one cannot be placed
};

// A replaced stretch of the adapted target, and what stood there.
struct ReplacedPart {
  uint32_t begin = 0;  // bytes [begin, end) of the adapted target
  uint32_t end = 0;
  std::string stored;  // the stored target's part it replaced
};

struct AdaptedTarget {
  Adaptation adaptation = Adaptation::kNone;
  // kAdapted: the target with the query's parts; otherwise the stored one.
  std::string target;
  std::vector<ReplacedPart> replaced;  // kAdapted, in text order
  // kNotPlaced: the source's part that could not be placed, and why: it
  // stands for two different parts of the query, or the target holds it
  // `unplacedCount` times (0, or more than once).
  std::string unplaced;
  bool standsForTwo = false;
  int32_t unplacedCount = 0;
};

AdaptedTarget AdaptTarget(const std::string& query, const std::string& source,
                          const std::string& target);

// The printf and brace codes of `text`, sorted: two texts whose codes are
// the same hold the same placeholders, in whatever order.
std::vector<std::string> PlaceholdersOf(const std::string& text);

#endif  // TARVENNA_ENGINE_NUMBER_ADAPTATION_H_
