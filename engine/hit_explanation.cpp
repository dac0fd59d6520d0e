#include "engine/hit_explanation.h"

#include <dtl/dtl.hpp>

#include <cctype>
#include <map>

#include "engine/fuzzy_score.h"

namespace {

// The key words of `text`, each with its place; false for a text the
// rules cannot read.
bool ExplainedWords(const std::string& text, KeyRules rules, std::vector<ExplainedWord>* words) {
  std::string joined;
  std::vector<KeyWordSpan> spans;
  if (!KeyWordsWithSpans(text.c_str(), rules, &joined, &spans)) return false;
  size_t from = 0;
  for (const KeyWordSpan& span : spans) {
    const size_t blank = joined.find(' ', from);
    const size_t end = blank == std::string::npos ? joined.size() : blank;
    words->push_back(ExplainedWord{joined.substr(from, end - from), span, -1});
    from = end + 1;
  }
  return true;
}

std::vector<KeyWord> KeyWordsOf(const std::vector<ExplainedWord>& words) {
  std::vector<KeyWord> keyWords;
  for (const ExplainedWord& w : words) {
    keyWords.push_back(KeyWord{reinterpret_cast<const uint8_t*>(w.word.data()),
                               static_cast<uint32_t>(w.word.size())});
  }
  return keyWords;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool HasBlank(const std::string& text, size_t begin, size_t end) {
  for (size_t i = begin; i < end && i < text.size(); ++i) {
    if (IsBlank(text[i])) return true;
  }
  return false;
}

bool AllBlank(const std::string& text) {
  for (char c : text) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

void Append(std::vector<MarkedPiece>& pieces, PieceKind kind, std::string text) {
  if (text.empty()) return;
  if (!pieces.empty() && pieces.back().kind == kind && kind != PieceKind::kQueryOnly) {
    pieces.back().text += text;
    return;
  }
  MarkedPiece piece;
  piece.kind = kind;
  piece.text = std::move(text);
  pieces.push_back(std::move(piece));
}

// Words of the hit's text that the query lacks, parted only by blanks, read
// as one stretch: "[-old red-]" rather than "[-old-] [-red-]".
std::vector<MarkedPiece> JoinHitOnlyRuns(std::vector<MarkedPiece> pieces) {
  std::vector<MarkedPiece> joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const bool bridge = joined.size() >= 1 && i + 1 < pieces.size() &&
                        joined.back().kind == PieceKind::kHitOnly &&
                        pieces[i].kind == PieceKind::kSame && AllBlank(pieces[i].text) &&
                        pieces[i + 1].kind == PieceKind::kHitOnly;
    if (bridge) {
      joined.back().text += pieces[i].text + pieces[i + 1].text;
      ++i;
      continue;
    }
    joined.push_back(std::move(pieces[i]));
  }
  return joined;
}

// The query's words the hit lacks, a stretch of consecutive ones at a
// time, placed before the hit's word that the next counted query word
// matched, or after the hit's last word when no counted word follows.
struct Insertion {
  MarkedPiece piece;
  int32_t beforeHitWord = -1;  // -1: after the last word
};

std::vector<Insertion> QueryOnlyInsertions(const HitExplanation& e, const std::string& query,
                                           const std::string& hit) {
  // Texts of scripts written without spaces take no blanks around what is
  // inserted; others one.
  const std::string blank = HasBlank(query, 0, query.size()) || HasBlank(hit, 0, hit.size())
                                ? " " : "";
  std::vector<Insertion> insertions;
  const auto& words = e.queryWords;
  for (size_t first = 0; first < words.size();) {
    if (words[first].partner >= 0) {
      ++first;
      continue;
    }
    size_t last = first;
    while (last + 1 < words.size() && words[last + 1].partner < 0) ++last;
    Insertion insertion;
    insertion.piece.kind = PieceKind::kQueryOnly;
    const uint32_t begin = words[first].span.begin;
    insertion.piece.text = query.substr(begin, words[last].span.end - begin);
    if (last + 1 < words.size()) {
      insertion.beforeHitWord = words[last + 1].partner;
      insertion.piece.after = blank;
    } else if (!e.hitWords.empty()) {
      insertion.piece.before = blank;
    }
    insertions.push_back(std::move(insertion));
    first = last + 1;
  }
  return insertions;
}

// The pieces where the words made the score: the hit's words the query
// lacks, and the query's words the hit lacks where they would go.
std::vector<MarkedPiece> WordPieces(const HitExplanation& e, const std::string& query,
                                    const std::string& hit, bool concordance) {
  std::map<int32_t, std::vector<MarkedPiece>> before;  // by hit word; -1: at the end
  for (Insertion& insertion : QueryOnlyInsertions(e, query, hit)) {
    before[insertion.beforeHitWord].push_back(std::move(insertion.piece));
  }
  std::vector<MarkedPiece> pieces;
  uint32_t at = 0;
  for (size_t i = 0; i < e.hitWords.size(); ++i) {
    const ExplainedWord& word = e.hitWords[i];
    Append(pieces, PieceKind::kSame, hit.substr(at, word.span.begin - at));
    for (MarkedPiece& piece : before[static_cast<int32_t>(i)]) pieces.push_back(std::move(piece));
    const bool costs = word.partner < 0 && !concordance;
    Append(pieces, costs ? PieceKind::kHitOnly : PieceKind::kSame,
           hit.substr(word.span.begin, word.span.length()));
    at = word.span.end;
  }
  for (MarkedPiece& piece : before[-1]) pieces.push_back(std::move(piece));
  Append(pieces, PieceKind::kSame, hit.substr(at));
  return JoinHitOnlyRuns(std::move(pieces));
}

// Divides a text into the pieces a diff compares: its key words, runs of
// blanks, runs of digits, and each other character.
std::vector<std::string> DiffTokens(const std::string& text, const std::vector<ExplainedWord>& words,
                                    KeyRules rules) {
  std::vector<std::string> tokens;
  auto gap = [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end;) {
      size_t next = i + 1;
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (IsBlank(text[i]) || std::isdigit(c)) {
        const bool blank = IsBlank(text[i]);
        while (next < end && (blank ? IsBlank(text[next])
                                    : std::isdigit(static_cast<unsigned char>(text[next])) != 0)) {
          ++next;
        }
      } else if (rules == KeyRules::kUnicode) {
        // A UTF-8 character whole, not its bytes one by one.
        while (next < end && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      }
      tokens.push_back(text.substr(i, next - i));
      i = next;
    }
  };
  size_t at = 0;
  for (const ExplainedWord& word : words) {
    gap(at, word.span.begin);
    tokens.push_back(text.substr(word.span.begin, word.span.length()));
    at = word.span.end;
  }
  gap(at, text.size());
  return tokens;
}

// The pieces where the words alone score 100 %: the texts' own differences.
std::vector<MarkedPiece> TextPieces(const HitExplanation& e, const std::string& query,
                                    const std::string& hit, KeyRules rules) {
  using Tokens = std::vector<std::string>;
  const Tokens hitTokens = DiffTokens(hit, e.hitWords, rules);
  const Tokens queryTokens = DiffTokens(query, e.queryWords, rules);
  dtl::Diff<std::string, Tokens> diff(hitTokens, queryTokens);
  // Long texts: the diff's linear-memory variant.
  if (hitTokens.size() + queryTokens.size() > 10000) diff.onHuge();
  diff.compose();
  std::vector<MarkedPiece> pieces;
  for (const auto& [token, info] : diff.getSes().getSequence()) {
    switch (info.type) {
      case dtl::SES_COMMON: Append(pieces, PieceKind::kSame, token); break;
      case dtl::SES_DELETE: Append(pieces, PieceKind::kHitOnly, token); break;
      case dtl::SES_ADD:
        if (!pieces.empty() && pieces.back().kind == PieceKind::kQueryOnly) {
          pieces.back().text += token;
        } else {
          Append(pieces, PieceKind::kQueryOnly, token);
        }
        break;
    }
  }
  return pieces;
}

}  // namespace

HitExplanation ExplainHit(const std::string& query, const std::string& hitText,
                          KeyRules rules, bool concordance) {
  HitExplanation e;
  if (!ExplainedWords(query, rules, &e.queryWords) ||
      !ExplainedWords(hitText, rules, &e.hitWords)) {
    return HitExplanation();
  }
  e.valid = true;
  const std::vector<KeyWord> queryKey = KeyWordsOf(e.queryWords);
  const std::vector<KeyWord> hitKey = KeyWordsOf(e.hitWords);
  std::vector<int32_t> partners;
  const WordMatch match = AlignWords(queryKey, hitKey, &partners);
  for (size_t i = 0; i < partners.size(); ++i) {
    e.queryWords[i].partner = partners[i];
    if (partners[i] >= 0) e.hitWords[static_cast<size_t>(partners[i])].partner = static_cast<int32_t>(i);
  }
  e.common = match.common;
  e.inOrder = match.inOrder;
  e.textsEqual = query == hitText;
  if (queryKey.empty()) {
    // A query without words finds nothing; there is no score to explain.
    e.pieces = WordPieces(e, query, hitText, concordance);
    return e;
  }
  e.score = WordScore(match, static_cast<int32_t>(queryKey.size()),
                      static_cast<int32_t>(hitKey.size()), concordance);
  const bool wordsScoreFully = e.score == 1.0f;
  if (wordsScoreFully) e.score = MarkDownPerfectScore(e.textsEqual, e.inOrder);
  e.percent = ScorePercent(e.score);
  e.pieces = wordsScoreFully && !e.textsEqual ? TextPieces(e, query, hitText, rules)
                                              : WordPieces(e, query, hitText, concordance);
  return e;
}

std::string WdiffText(const std::vector<MarkedPiece>& pieces) {
  std::string text;
  for (const MarkedPiece& piece : pieces) {
    switch (piece.kind) {
      case PieceKind::kSame: text += piece.text; break;
      case PieceKind::kHitOnly: text += "[-" + piece.text + "-]"; break;
      case PieceKind::kQueryOnly:
        text += piece.before + "{+" + piece.text + "+}" + piece.after;
        break;
    }
  }
  return text;
}
