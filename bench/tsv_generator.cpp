/*
 * Builds reproducible tab-delimited TM lines for benchmarks from a private 64-bit generator, so
 * one seed always gives the same output. The constructor fills a 40,000-word vocabulary and its
 * running Zipf weights. Word, Sentence, Translate and NearDuplicate all draw from the one
 * generator state, so the order of calls decides every later value. Lines mixes fresh sentences
 * with repeats and near-duplicates of earlier lines. NumberedLines builds a fixed pattern without
 * any draw, and Write saves either list as CR LF text.
 */
#include "bench/tsv_generator.h"

#include <algorithm>
#include <cstdio>

namespace {

// Ranks 0 onward of the vocabulary, so these words get the largest Zipf weights.
const char* const kCommonWords[] = {
    "the", "file", "to", "a", "of", "and", "is", "in", "for", "you", "this",
    "open", "save", "not", "be", "can", "with", "on", "name", "select", "click",
    "new", "are", "document", "window", "from", "all", "an", "or", "error",
    "could", "settings", "user", "text", "edit", "view", "insert", "format",
    "tools", "help", "print", "page", "close", "exit", "delete", "copy",
    "paste", "cut", "undo", "redo", "find", "replace", "table", "column",
    "row", "cell", "style", "font", "size", "color", "image", "link", "folder",
    "path", "cannot", "found", "please", "enter", "value", "between", "must",
    "characters", "default", "options", "preferences", "language", "source",
    "target", "memory", "translation", "segment", "import", "export", "query",
    "match", "threshold", "entries", "entry", "added", "empty", "already",
    "exists", "overwrite", "want", "do", "your", "changes", "before", "after",
};

// Pieces of the made-up words; the 32 entries match the Next() % 32 that picks them.
const char* const kSyllables[] = {
    "ka", "lo", "mi", "ter", "ston", "va", "rel", "qui", "pon", "dra", "el",
    "sen", "tor", "ni", "ba", "cor", "fu", "gen", "hal", "jo", "lin", "mar",
    "nel", "or", "pre", "ris", "sa", "tu", "ul", "ven", "wis", "r\xE9",
};

// Windows-1252 bytes a French translation is full of.
const char* const kFrenchBytes[] = {"\xE9", "\xE8", "\xE0", "\xEA", "\xE7",
                                    "\x92", "\xAB ", " \xBB", "\x9C", "\xF4"};

}  // namespace

TsvGenerator::TsvGenerator(uint32_t seed) : state_(seed) {
  for (const char* word : kCommonWords) vocabulary_.push_back(word);
  // Made-up words of 1 to 4 syllables fill the rest up to 40,000; the same word may be made twice,
  // and each copy then holds its own rank.
  while (vocabulary_.size() < 40000) {
    std::string word;
    const int syllables = 1 + static_cast<int>(Next() % 4);
    for (int i = 0; i < syllables; ++i) word += kSyllables[Next() % 32];
    vocabulary_.push_back(word);
  }
  // cumulative_[k] is the harmonic sum 1 + 1/2 + ... + 1/(k+1), so rank k weighs 1/(k+1):
  // cumulative_ starts 1, 1.5, 1.833.
  double sum = 0;
  for (size_t k = 0; k < vocabulary_.size(); ++k) {
    sum += 1.0 / static_cast<double>(k + 1);
    cumulative_.push_back(sum);
  }
}

// A 64-bit linear congruential generator: the same numbers on every
// platform and library, unlike the standard distributions.
uint32_t TsvGenerator::Next() {
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  // The top 31 of the 64 state bits: always below 2^31, which keeps Uniform under 1.
  return static_cast<uint32_t>(state_ >> 33);
}

// In [0, 1), as Next() is below 2147483648.
double TsvGenerator::Uniform() { return Next() / 2147483648.0; }

std::string TsvGenerator::Word() {
  // A point under the total weight; lower_bound finds the first rank whose running sum reaches it.
  // With u = 1.2 and sums 1, 1.5, ..., k is 1, the second word.
  const double u = Uniform() * cumulative_.back();
  const size_t k = std::lower_bound(cumulative_.begin(), cumulative_.end(), u) -
                   cumulative_.begin();
  return vocabulary_[std::min(k, vocabulary_.size() - 1)];
}

std::string TsvGenerator::RareWord() {
  // Next() % 10000 counts back from the last word, so only the 10,000 lowest-ranked words come
  // out.
  return vocabulary_[vocabulary_.size() - 1 - Next() % 10000];
}

std::string TsvGenerator::Sentence() {
  // 2 to 25 words, a comma before a word 1 time in 12, and an ellipsis at the end 1 time in 5.
  const int words = 2 + static_cast<int>(Next() % 24);
  std::string sentence;
  for (int i = 0; i < words; ++i) {
    std::string word = Word();
    // Subtracting 0x20 turns a lowercase ASCII first letter into its capital.
    if (i == 0) word[0] = static_cast<char>(word[0] - 0x20);
    if (i > 0) sentence += Next() % 12 == 0 ? ", " : " ";
    sentence += word;
  }
  sentence += Next() % 5 == 0 ? "..." : ".";
  return sentence;
}

std::string TsvGenerator::NearDuplicate(const std::string& source) {
  std::string near = source;
  // Case 0 inserts a drawn word after the first blank; case 1 cuts from the last blank and ends
  // with a period; both leave a source without a blank as it is.
  switch (Next() % 4) {
    case 0: {  // one word changed
      const size_t blank = near.find(' ');
      if (blank != std::string::npos) near.insert(blank + 1, Word() + " ");
      break;
    }
    case 1: {  // last word dropped
      const size_t blank = near.rfind(' ');
      if (blank != std::string::npos) near = near.substr(0, blank) + ".";
      break;
    }
    case 2:  // other case
      for (char& c : near) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
      }
      break;
    default:  // other punctuation
      near.back() = '!';
      break;
  }
  return near;
}

std::string TsvGenerator::Translate(const std::string& source) {
  std::string target;
  // After a space, one time in three, one of the 10 byte strings is appended, so targets carry
  // bytes from 0x80 up.
  for (char c : source) {
    target += c;
    if (c == ' ' && Next() % 3 == 0) target += kFrenchBytes[Next() % 10];
  }
  return target + " (fr)";
}

std::vector<TsvLine> TsvGenerator::Lines(int count) {
  std::vector<TsvLine> lines;
  lines.reserve(count);
  for (int i = 0; i < count; ++i) {
    TsvLine line;
    // Draws 0 to 99: below 5 a repeated source with a new target, 5 to 14 a near-duplicate, 15 a
    // whole repeated line, else a new sentence. The i > 10 test means lines already holds at least
    // 11 entries, so % lines.size() never divides by zero.
    const uint32_t kind = Next() % 100;
    if (i > 10 && kind < 5) {  // earlier source, other target
      line.source = lines[Next() % lines.size()].source;
      line.target = Translate(line.source) + " bis";
    } else if (i > 10 && kind < 15) {
      line.source = NearDuplicate(lines[Next() % lines.size()].source);
      line.target = Translate(line.source);
    } else if (i > 10 && kind < 16) {  // the whole line again
      // The copied line keeps its own id, so ids repeat and this index gets no id of its own.
      lines.push_back(lines[Next() % lines.size()]);
      continue;
    } else {
      line.source = Sentence();
      line.target = Translate(line.source);
    }
    line.id = "ID" + std::to_string(i);
    // One line in three gets the type menu, the rest an empty one.
    line.type = Next() % 3 == 0 ? "menu" : "";
    lines.push_back(line);
  }
  return lines;
}

std::vector<TsvLine> TsvGenerator::NumberedLines(int count) {
  std::vector<TsvLine> lines;
  lines.reserve(static_cast<size_t>(count));
  // From 1 to count, with no draw from the generator: count 2 gives Step 1 of 2 and Step 2 of 2,
  // ids STEP_1 and STEP_2.
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i), of = std::to_string(count);
    lines.push_back(TsvLine{"Step " + n + " of " + of, "\xC9tape " + n + " sur " + of,
                            "STEP_" + n, ""});
  }
  return lines;
}

bool TsvGenerator::Write(const std::string& path,
                         const std::vector<TsvLine>& lines) {
  // Binary mode, so each CR LF written stays two bytes on every platform; fields go out as they
  // are, with no escaping of tabs.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  for (const TsvLine& line : lines) {
    std::fprintf(file, "%s\t%s\t%s\t%s\r\n", line.source.c_str(),
                 line.target.c_str(), line.id.c_str(), line.type.c_str());
  }
  // Buffered bytes reach the file at the close, so its result is the one returned.
  return std::fclose(file) == 0;
}
