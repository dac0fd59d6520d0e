// FuzzHitExplanation: the first three lines of the bytes as a query, a
// hit's source and its target, in both encodings. Whatever they hold:
// the key words come with places in their text that hold them; an
// explanation keeps every byte of the hit's text and marks exactly the
// words the score did not count; an adaptation keeps everything but the
// parts it says it replaced.

#include <string>
#include <vector>

#include "engine/fuzzy_score.h"
#include "engine/hit_explanation.h"
#include "engine/number_adaptation.h"
#include "engine/source_key.h"
#include "fuzz/fuzz_bodies.h"
#include "fuzz/fuzz_check.h"

namespace {

// Always returns exactly `most` strings: lines the text lacks stay empty, NUL bytes are dropped,
// and everything after the `most`-th newline is ignored. Breaking when the counter reaches `most`
// keeps `lines[line]` in range; for example "a\nb" with 3 gives {"a", "b", ""}.
std::vector<std::string> Lines(const std::string& text, size_t most) {
  std::vector<std::string> lines(most);
  size_t line = 0;
  for (char c : text) {
    if (c == '\n') {
      if (++line == most) break;
    } else if (c != '\0') {
      lines[line].push_back(c);
    }
  }
  return lines;
}

// Both key-word readers must agree on whether the text can be read and on the joined words. Each
// span must lie inside the text, be non-empty, and not overlap the one before, so spans come in
// text order.
void CheckSpans(const std::string& text, KeyRules rules) {
  std::string joined, keyWords;
  std::vector<KeyWordSpan> spans;
  const bool read = KeyWordsWithSpans(text.c_str(), rules, &joined, &spans);
  Require(read == JoinedKeyWords(text.c_str(), rules, &keyWords), "both read a text alike");
  if (!read) return;
  Require(joined == keyWords, "the words with places are the key's words");
  uint32_t previousEnd = 0;
  // Words are counted as one more than the spaces in the joined string, so "ab cd" must come with
  // exactly two spans; an empty string needs none.
  size_t words = joined.empty() ? 0 : 1;
  for (char c : joined) words += c == ' ' ? 1 : 0;
  Require(spans.size() == words, "a place for every word");
  for (const KeyWordSpan& span : spans) {
    Require(previousEnd <= span.begin && span.begin < span.end && span.end <= text.size(),
            "places follow each other inside the text");
    previousEnd = span.end;
  }
}

void CheckExplanation(const std::string& query, const std::string& hit, KeyRules rules,
                      bool concordance) {
  const HitExplanation e = ExplainHit(query, hit, rules, concordance);
  if (!e.valid) return;
  std::string hitText;
  for (const MarkedPiece& piece : e.pieces) {
    Require(!piece.text.empty(), "no piece is empty");
    // Pieces marked kQueryOnly come from the query alone, so they are left out when the hit's text
    // is rebuilt byte for byte.
    if (piece.kind != PieceKind::kQueryOnly) hitText += piece.text;
  }
  Require(hitText == hit, "the pieces keep every byte of the hit's text");
  int32_t counted = 0;
  for (const ExplainedWord& word : e.hitWords) counted += word.partner >= 0 ? 1 : 0;
  Require(counted == e.common, "the words left unmarked are those counted");
  // With no query words, the score is not recomputed.
  if (e.queryWords.empty()) return;
  const SourceKey queryKey(query.c_str(), rules), hitKey(hit.c_str(), rules);
  const WordMatch match = MatchWords(queryKey.Words(), hitKey.Words());
  float score = WordScore(match, static_cast<int32_t>(queryKey.Words().size()),
                          static_cast<int32_t>(hitKey.Words().size()), concordance);
  // A full word score goes through MarkDownPerfectScore, given whether the texts are identical and
  // the words are in order. The explanation's score must then equal it exactly, as floats.
  if (score == 1.0f) score = MarkDownPerfectScore(query == hit, match.inOrder);
  Require(score == e.score, "the explanation's score is the score");
}

void CheckAdaptation(const std::string& query, const std::string& source,
                     const std::string& target) {
  const AdaptedTarget adapted = AdaptTarget(query, source, target);
  if (adapted.adaptation != Adaptation::kAdapted) {
    Require(adapted.target == target, "what is not adapted is offered as stored");
    return;
  }
  // Putting the stored parts back gives the stored target.
  std::string stored;
  // `at` is the end of the last replaced part in the adapted target. Each part's stored text goes
  // back in its place, with the adapted bytes between parts copied. For example, "Page 7" with the
  // part {5, 6, "5"} rebuilds to "Page " + "5" + "" = "Page 5".
  uint32_t at = 0;
  for (const ReplacedPart& part : adapted.replaced) {
    Require(at <= part.begin && part.begin <= part.end && part.end <= adapted.target.size(),
            "replaced parts follow each other inside the target");
    stored += adapted.target.substr(at, part.begin - at) + part.stored;
    at = part.end;
  }
  stored += adapted.target.substr(at);
  Require(stored == target, "only the replaced parts changed");
  // An adaptation reported as kAdapted with no replaced parts breaks the rule, even if the rebuilt
  // text matches.
  Require(!adapted.replaced.empty(), "an adapted target replaced something");
}

}  // namespace

void FuzzHitExplanation(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines =
      Lines(std::string(reinterpret_cast<const char*>(data), size), 3);
  // Spans and explanations are checked under both key rules, and the explanation in normal and
  // concordance mode. The adaptation does not depend on the rules, so it is checked once.
  for (KeyRules rules : {KeyRules::kBytes, KeyRules::kUnicode}) {
    for (const std::string& line : lines) CheckSpans(line, rules);
    CheckExplanation(lines[0], lines[1], rules, false);
    CheckExplanation(lines[0], lines[1], rules, true);
  }
  CheckAdaptation(lines[0], lines[1], lines[2]);
}
