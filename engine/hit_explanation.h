// HitExplanation: why a hit scores what it does, in the words that made
// the score.
//
// A hit's score weighs the key words of its text (the stored source, or
// the target for a query in the targets) against the query's: the words
// counted as common (c), the query's words (nQ) and the text's (nR) give
// 2c / (nQ + nR), or c / nQ for a concordance. Words alone scoring 100 %
// still lose a hundredth when the texts are not the same bytes, and a
// second one when the words came out of order. ExplainHit repeats that
// very computation with each word's place in both texts, so that:
//
// - the words it marks are exactly those the score did not count: the
//   text's words the query lacks (not in a concordance, where they cost
//   nothing) and the query's words the text lacks, placed where they would
//   go; its score is the hit's, float for float;
// - where the words alone score 100 %, what cost the hundredths is the
//   text itself, so the marks show where the two texts differ (numbers,
//   punctuation, case, order), found by a diff of their pieces;
// - nothing else is marked: words matched in another order cost nothing
//   below 100 %, and are shown as matched.
//
// The texts are bytes in the TM's encoding; so are the pieces. Only what is
// shown is explained: a query never computes this.

#ifndef TARVENNA_ENGINE_HIT_EXPLANATION_H_
#define TARVENNA_ENGINE_HIT_EXPLANATION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engine/key_word_span.h"
#include "engine/source_key.h"

// One key word of one of the two texts.
struct ExplainedWord {
  std::string word;       // the key word (lower-cased, folded)
  KeyWordSpan span;       // where it stands in its own text
  int32_t partner = -1;   // the other text's word it counted as; -1: none
};

enum class PieceKind {
  kSame,       // in both texts, or costing nothing
  kHitOnly,    // in the hit's text only: the query lacks it
  kQueryOnly,  // the query's, which the hit's text lacks, where it would go
};

// A stretch of the hit's text as shown with its differences marked.
struct MarkedPiece {
  PieceKind kind = PieceKind::kSame;
  std::string text;
  // Around a kQueryOnly piece, the blanks that part it from its
  // neighbours where the query has them (none in a script written without
  // spaces): shown, but neither text's and not marked.
  std::string before, after;
};

struct HitExplanation {
  // False when a text could not be read by the key rules (not UTF-8 in a
  // UTF-8 TM); nothing else is then set.
  bool valid = false;
  std::vector<ExplainedWord> hitWords;    // in text order
  std::vector<ExplainedWord> queryWords;  // in text order
  int32_t common = 0;      // c: query words counted
  bool inOrder = true;     // counted words matched the text's 1st, 2nd, ...
  bool textsEqual = false; // the same bytes
  float score = 0;         // exactly the hit's score
  int32_t percent = 0;
  // The hit's text, every byte of it in order, with the query's missing
  // words inserted where they would go: the texts of the kSame and
  // kHitOnly pieces joined give the hit's text back.
  std::vector<MarkedPiece> pieces;
};

// Explains the score of `hitText` for the query `query`, both in the TM's
// encoding, whose key rules are `rules`.
HitExplanation ExplainHit(const std::string& query, const std::string& hitText,
                          KeyRules rules, bool concordance);

// The pieces as one plain text, marked as wdiff marks a diff: "[-...-]"
// around what only the hit has, "{+...+}" around what only the query has.
std::string WdiffText(const std::vector<MarkedPiece>& pieces);

#endif  // TARVENNA_ENGINE_HIT_EXPLANATION_H_
