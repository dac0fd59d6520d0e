#include "engine/unicode_key_words.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/utf8.h"

namespace {

enum class CharClass { kLetter, kMark, kIgnored, kSeparator };

// The three ASCII characters besides letters that a windows-1252 key keeps
// in its words: an ASCII text gives the same key in a TM of either
// encoding, and so is found, or refused for want of words, alike.
bool IsAsciiWordSymbol(UChar32 c) { return c == ']' || c == '}' || c == '`'; }

CharClass ClassOf(UChar32 c) {
  if (c == '&') return CharClass::kIgnored;
  if (IsAsciiWordSymbol(c)) return CharClass::kLetter;
  // ASCII holds no marks nor format characters, and its only letters are
  // A to Z: answered without the library, for the ASCII in most texts.
  if (c < 0x80) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? CharClass::kLetter : CharClass::kSeparator;
  }
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
      return CharClass::kLetter;
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
      return CharClass::kMark;
    case U_FORMAT_CHAR:
      return CharClass::kIgnored;
    default:
      return CharClass::kSeparator;
  }
}

bool IsWellFormedUtf8Span(const char* text, int32_t length) {
  return IsValidUtf8(text, static_cast<size_t>(length));
}

// Pure ASCII gives the same words without the library: its letters are
// never divided within a run, and it holds no marks or format characters.
bool IsAscii(const char* text, int32_t length) {
  return AsciiPrefixLength(text, static_cast<size_t>(length)) == static_cast<size_t>(length);
}

void AsciiKeyWords(const char* text, int32_t length, std::string* joined,
                   std::vector<KeyWordSpan>* spans) {
  bool inWord = false;
  for (int32_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '&') continue;
    const bool upper = c >= 'A' && c <= 'Z';
    if (upper || (c >= 'a' && c <= 'z') || IsAsciiWordSymbol(c)) {
      const uint32_t at = static_cast<uint32_t>(i);
      if (spans && !inWord) spans->push_back(KeyWordSpan{at, at + 1});
      if (spans) spans->back().end = at + 1;
      if (!inWord && !joined->empty()) joined->push_back(' ');
      joined->push_back(upper ? static_cast<char>(c + 0x20) : c);
      inWord = true;
    } else {
      inWord = false;
    }
  }
}

// The library's normalizers and a word iterator, made once per thread: a
// word iterator costs far more to make than to use.
struct Library {
  const icu::Normalizer2* nfc = nullptr;
  const icu::Normalizer2* nfd = nullptr;
  std::unique_ptr<icu::BreakIterator> words;

  Library() {
    UErrorCode status = U_ZERO_ERROR;
    nfc = icu::Normalizer2::getNFCInstance(status);
    nfd = icu::Normalizer2::getNFDInstance(status);
    words.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) words.reset();
  }

  bool ok() const { return words != nullptr; }
};

Library& TheLibrary() {
  thread_local Library library;
  return library;
}

// Appends a word's one form: full case folding after canonical
// decomposition, composed again. Every way of reading a text's words comes
// here, so that they all key a word alike.
bool AppendFolded(Library& library, const icu::UnicodeString& word, std::string* joined) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString folded = library.nfd->normalize(word, status);
  folded.foldCase(U_FOLD_CASE_DEFAULT);
  folded = library.nfc->normalize(folded, status);
  folded.toUTF8String(*joined);
  return U_SUCCESS(status);
}

// Where each word written stands in the composed text: [begin, end) in
// UTF-16 units.
using ComposedSpans = std::vector<std::pair<int32_t, int32_t>>;

// Gathers a text's words, each a stretch of the (composed) text, and
// writes each in its one form.
class WordWriter {
 public:
  WordWriter(Library& library, const icu::UnicodeString& text, std::string* joined,
             ComposedSpans* spans)
      : library_(library), text_(text), joined_(joined), spans_(spans) {}

  // The letter or mark [at, next) of the text.
  void Letter(int32_t at, int32_t next, UChar32 c) {
    if (begin_ == end_) begin_ = at;
    Extend(next, c);
  }
  void Mark(int32_t next, UChar32 c) {
    // A mark belongs to the letter before it; one that follows none is
    // left out.
    if (begin_ != end_) Extend(next, c);
  }

  // Writes the word gathered, composed (NFC) as the text is.
  bool EndWord() {
    if (begin_ == end_) return true;
    const icu::UnicodeString word = text_.tempSubStringBetween(begin_, end_);
    if (spans_) spans_->emplace_back(begin_, end_);
    begin_ = end_ = 0;
    if (!joined_->empty()) joined_->push_back(' ');
    if (!folds_) {
      word.toUTF8String(*joined_);
      return true;
    }
    folds_ = false;
    return AppendFolded(library_, word, joined_);
  }

 private:
  void Extend(int32_t next, UChar32 c) {
    end_ = next;
    // Most words have no capitals: folding leaves them as they are, and
    // then so does folding their decomposed form.
    folds_ = folds_ || (c >= 0x80 ? u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)
                                  : (c >= 'A' && c <= 'Z'));
  }

  Library& library_;
  const icu::UnicodeString& text_;
  std::string* joined_;
  ComposedSpans* spans_;
  int32_t begin_ = 0, end_ = 0;  // the word so far; empty when equal
  bool folds_ = false;           // whether case folding changes it
};

// Whether the word iterator may divide a run of letters that holds `c`.
// It never divides letters of the scripts that write spaces between words
// (Word_Break ALetter or Hebrew_Letter), so a text of those alone needs no
// iterator, which is much of the cost of a key.
bool NeedsWordIterator(UChar32 c) {
  const int32_t kind = u_getIntPropertyValue(c, UCHAR_WORD_BREAK);
  return kind != U_WB_ALETTER && kind != U_WB_HEBREW_LETTER;
}

// Writes the words of composed[start, end), divided by the classes, and
// ends the last one there unless `endsThere` is false.
bool WriteWords(const icu::UnicodeString& composed, int32_t start, int32_t end,
                WordWriter& writer, bool endsThere = true) {
  for (int32_t i = start; i < end;) {
    const UChar32 c = composed.char32At(i);
    const int32_t at = i;
    i += U16_LENGTH(c);
    switch (ClassOf(c)) {
      case CharClass::kLetter: writer.Letter(at, i, c); break;
      case CharClass::kMark: writer.Mark(i, c); break;
      case CharClass::kIgnored: break;
      case CharClass::kSeparator:
        if (!writer.EndWord()) return false;
        break;
    }
  }
  return !endsThere || writer.EndWord();
}

// Writes the words of the composed text: its classes divide it, and where
// a script is written without spaces, the word iterator too.
bool WriteAllWords(Library& library, const icu::UnicodeString& composed, bool divided,
                   WordWriter& writer) {
  if (!divided) return WriteWords(composed, 0, composed.length(), writer);
  // The word iterator divides runs of letters that a script writes without
  // spaces; the classes divide everything else.
  icu::BreakIterator& words = *library.words;
  words.setText(composed);
  bool written = true;
  int32_t start = words.first();
  for (int32_t end = words.next(); written && end != icu::BreakIterator::DONE;
       start = end, end = words.next()) {
    // The iterator parts "x]" in two, where windows-1252 keys keep one word.
    const bool symbolAtBoundary =
        end < composed.length() &&
        (IsAsciiWordSymbol(composed.charAt(end)) || IsAsciiWordSymbol(composed.charAt(end - 1)));
    written = WriteWords(composed, start, end, writer, !symbolAtBoundary);
  }
  // The iterator keeps a reference to the text, which goes now.
  words.setText(icu::UnicodeString());
  return written;
}

// Leads each word's place in the composed text back to its bytes in the
// UTF-8 text it was made from, through the steps that made the composed
// text: decoding, leaving out what is ignored, composing (NFC).
class SpanMap {
 public:
  SpanMap(const char* text, int32_t length) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    for (int32_t i = 0; i < length;) {
      const int32_t at = i;
      UChar32 c;
      U8_NEXT(bytes, i, length, c);
      for (int32_t unit = 0; unit < U16_LENGTH(c); ++unit) decodedToUtf8_.push_back(at);
    }
    decodedToUtf8_.push_back(length);
  }

  // The decoded units kept once what is ignored is left out.
  void LeftOut(const std::vector<int32_t>& keptUnits) { filteredToDecoded_ = keptUnits; }

  // How `composed` came from `filtered`: each stretch between two places
  // where composing may begin afresh is composed alone, and is where every
  // word inside it is said to begin and end. A stretch rarely holds more
  // than one character.
  void Composed(const icu::Normalizer2& nfc, const icu::UnicodeString& filtered,
                const icu::UnicodeString& composed) {
    composedStart_.clear();
    composedEnd_.clear();
    int32_t stretch = 0;
    for (int32_t i = 0; i <= filtered.length();) {
      const bool atEnd = i == filtered.length();
      const UChar32 c = atEnd ? 0 : filtered.char32At(i);
      if (atEnd || (i > stretch && nfc.hasBoundaryBefore(c))) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t units =
            nfc.normalize(filtered.tempSubStringBetween(stretch, i), status).length();
        composedStart_.insert(composedStart_.end(), units, stretch);
        composedEnd_.insert(composedEnd_.end(), units, i);
        stretch = i;
      }
      if (atEnd) break;
      i += U16_LENGTH(c);
    }
    // Composed stretch by stretch, a text gives the text composed whole;
    // should it not, every word is placed over the whole text.
    if (static_cast<int32_t>(composedStart_.size()) != composed.length()) {
      composedStart_.assign(composed.length(), 0);
      composedEnd_.assign(composed.length(), filtered.length());
    }
  }

  KeyWordSpan Bytes(int32_t composedBegin, int32_t composedEnd) const {
    const int32_t filteredBegin =
        composedStart_.empty() ? composedBegin : composedStart_[composedBegin];
    const int32_t filteredEnd =
        composedEnd_.empty() ? composedEnd : composedEnd_[composedEnd - 1];
    // The end is that of the last unit kept, not the place of the next.
    const int32_t decodedBegin = Decoded(filteredBegin);
    const int32_t decodedEnd = Decoded(filteredEnd - 1) + 1;
    return KeyWordSpan{static_cast<uint32_t>(decodedToUtf8_[decodedBegin]),
                       static_cast<uint32_t>(Utf8End(decodedEnd))};
  }

 private:
  int32_t Decoded(int32_t filtered) const {
    return filteredToDecoded_.empty() ? filtered : filteredToDecoded_[filtered];
  }
  // The byte after the character whose last unit is decoded unit `end` - 1.
  int32_t Utf8End(int32_t end) const {
    while (end < static_cast<int32_t>(decodedToUtf8_.size()) - 1 &&
           decodedToUtf8_[end] == decodedToUtf8_[end - 1]) {
      ++end;
    }
    return decodedToUtf8_[end];
  }

  std::vector<int32_t> decodedToUtf8_;    // one a decoded unit, and the end
  std::vector<int32_t> filteredToDecoded_;  // empty: nothing left out
  std::vector<int32_t> composedStart_;      // empty: composing changed nothing
  std::vector<int32_t> composedEnd_;
};

bool LibraryKeyWords(const char* text, int32_t length, std::string* joined,
                     std::vector<KeyWordSpan>* spans) {
  Library& library = TheLibrary();
  if (!library.ok()) return false;
  // What is ignored goes first, so that it divides nothing: "Da&tei" is one
  // word, as a soft hyphen inside a word is.
  const icu::UnicodeString decoded =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text, length));
  icu::UnicodeString kept;
  bool ignored = false;
  bool divided = false;
  std::vector<int32_t> keptUnits;  // only for spans
  for (int32_t i = 0; i < decoded.length();) {
    const UChar32 c = decoded.char32At(i);
    const int32_t next = i + U16_LENGTH(c);
    const CharClass type = ClassOf(c);
    if (spans && type != CharClass::kIgnored) {
      for (int32_t unit = i; unit < next; ++unit) keptUnits.push_back(unit);
    }
    if (type == CharClass::kIgnored && !ignored) {
      ignored = true;
      kept = decoded.tempSubString(0, i);  // a copy from here on
    } else if (ignored && type != CharClass::kIgnored) {
      kept.append(c);
    }
    divided = divided || (type == CharClass::kLetter && !IsAsciiWordSymbol(c) &&
                          NeedsWordIterator(c));
    i = next;
  }
  const icu::UnicodeString& filtered = ignored ? kept : decoded;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString composed;
  const bool composedAlready = library.nfc->quickCheck(filtered, status) == UNORM_YES;
  if (composedAlready) {
    composed.fastCopyFrom(filtered);
  } else {
    composed = library.nfc->normalize(filtered, status);
  }
  if (U_FAILURE(status)) return false;

  ComposedSpans composedSpans;
  WordWriter writer(library, composed, joined, spans ? &composedSpans : nullptr);
  if (!WriteAllWords(library, composed, divided, writer)) return false;
  if (!spans) return true;
  SpanMap map(text, length);
  if (ignored) map.LeftOut(keptUnits);
  if (!composedAlready) map.Composed(*library.nfc, filtered, composed);
  for (const auto& [begin, end] : composedSpans) spans->push_back(map.Bytes(begin, end));
  return true;
}

// How a text's words are read. The library leaves a text's characters as
// they are and reads them one by one where it has nothing to leave out,
// nothing to compose or reorder (every character is composed already and
// starts anew, which is what the library's quick check of NFC looks at),
// nothing for the word iterator to divide. Such a text, as most texts of
// the scripts written with spaces are, makes the same words read straight
// from its UTF-8 (kDirect), which is then known to be well-formed.
enum class Reading { kDirect, kThroughLibrary, kIllFormed };

// What reading a text straight from its UTF-8 asks of each character, from
// the library's properties. Kept for the characters of the alphabets
// (below U+3000) as they are met: each costs several lookups in the
// library's tables, and a text repeats its alphabet's few dozen letters.
class CharFacts {
 public:
  explicit CharFacts(UChar32 c) : bits_(c < kKept ? Kept(c) : Compute(c)) {}

  CharClass type() const { return static_cast<CharClass>(bits_ & kTypeMask); }
  // Whether a text of such characters is read as the library reads it.
  bool direct() const { return (bits_ & kDirect) != 0; }
  bool folds() const { return (bits_ & kFolds) != 0; }

 private:
  static constexpr UChar32 kKept = 0x3000;
  static constexpr uint8_t kTypeMask = 0x03, kDirect = 0x04, kFolds = 0x08, kKnown = 0x80;

  static uint8_t Compute(UChar32 c) {
    const CharClass type = ClassOf(c);
    const bool direct = u_getCombiningClass(c) == 0 &&
                        u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) == UNORM_YES &&
                        type != CharClass::kIgnored &&
                        !(type == CharClass::kLetter && NeedsWordIterator(c));
    const bool folds = c >= 0x80 ? u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)
                                 : (c >= 'A' && c <= 'Z');
    return static_cast<uint8_t>(static_cast<uint8_t>(type) | (direct ? kDirect : 0) |
                                (folds ? kFolds : 0) | kKnown);
  }
  static uint8_t Kept(UChar32 c) {
    thread_local uint8_t kept[kKept] = {};
    uint8_t& bits = kept[c];
    if (bits == 0) bits = Compute(c);
    return bits;
  }

  uint8_t bits_;
};

Reading HowToRead(const char* text, int32_t length) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  for (int32_t i = 0; i < length;) {
    if (bytes[i] < 0x80) {
      if (bytes[i++] == '&') return Reading::kThroughLibrary;
      continue;
    }
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return Reading::kIllFormed;
    if (!CharFacts(c).direct()) return Reading::kThroughLibrary;
  }
  return Reading::kDirect;
}

// Appends the word text[begin, end) in its one form, as WordWriter does.
bool AppendWordForm(const char* text, int32_t begin, int32_t end, bool folds,
                    std::string* joined) {
  if (!joined->empty()) joined->push_back(' ');
  if (!folds) {
    joined->append(text + begin, static_cast<size_t>(end - begin));
    return true;
  }
  Library& library = TheLibrary();
  return library.ok() &&
         AppendFolded(library,
                      icu::UnicodeString::fromUTF8(icu::StringPiece(text + begin, end - begin)),
                      joined);
}

// The words of a text read kDirect, by the rules of WriteWords, from
// its UTF-8; only a word that case folding changes goes to the library.
bool DirectKeyWords(const char* text, int32_t length, std::string* joined,
                    std::vector<KeyWordSpan>* spans) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  int32_t begin = 0, end = 0;  // the word so far; empty when equal
  bool folds = false;
  auto endWord = [&]() {
    if (begin == end) return true;
    if (spans) {
      spans->push_back(KeyWordSpan{static_cast<uint32_t>(begin), static_cast<uint32_t>(end)});
    }
    const bool written = AppendWordForm(text, begin, end, folds, joined);
    begin = end = 0;
    folds = false;
    return written;
  };
  for (int32_t i = 0; i < length;) {
    const int32_t at = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    const CharFacts facts(c);
    if (facts.type() == CharClass::kSeparator) {
      if (!endWord()) return false;
      continue;
    }
    // A mark belongs to the letter before it; one that follows none is
    // left out.
    if (facts.type() == CharClass::kMark && begin == end) continue;
    if (begin == end) begin = at;
    end = i;
    folds = folds || facts.folds();
  }
  return endWord();
}

}  // namespace

bool UnicodeKeyWordsThroughLibrary(const char* text, std::string* joined,
                                   std::vector<KeyWordSpan>* spans) {
  const size_t size = std::strlen(text);
  if (size > INT32_MAX || !IsWellFormedUtf8Span(text, static_cast<int32_t>(size))) return false;
  return LibraryKeyWords(text, static_cast<int32_t>(size), joined, spans);
}

bool UnicodeKeyWords(const char* text, std::string* joined) {
  return UnicodeKeyWordsWithSpans(text, joined, nullptr);
}

bool UnicodeKeyWordsWithSpans(const char* text, std::string* joined,
                              std::vector<KeyWordSpan>* spans) {
  const size_t size = std::strlen(text);
  if (size > INT32_MAX) return false;
  const int32_t length = static_cast<int32_t>(size);
  if (IsAscii(text, length)) {
    AsciiKeyWords(text, length, joined, spans);
    return true;
  }
  const Reading reading = HowToRead(text, length);
  if (reading == Reading::kIllFormed) return false;
  // Where the library reads the text, it would read a malformed byte as
  // U+FFFD: the text is checked whole first.
  if (reading == Reading::kThroughLibrary && !IsWellFormedUtf8Span(text, length)) return false;
  const size_t before = joined->size();
  const size_t spansBefore = spans ? spans->size() : 0;
  const bool written = reading == Reading::kDirect
                           ? DirectKeyWords(text, length, joined, spans)
                           : LibraryKeyWords(text, length, joined, spans);
  if (written) return true;
  joined->resize(before);
  if (spans) spans->resize(spansBefore);
  return false;
}

bool IsWellFormedUtf8(const char* text) {
  const size_t size = std::strlen(text);
  return size <= INT32_MAX && IsWellFormedUtf8Span(text, static_cast<int32_t>(size));
}
