#include "engine/unicode_key_words.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstring>
#include <memory>

namespace {

enum class CharClass { kLetter, kMark, kIgnored, kSeparator };

CharClass ClassOf(UChar32 c) {
  if (c == '&') return CharClass::kIgnored;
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
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

// Pure ASCII gives the same words without the library: its letters are
// never divided within a run, and it holds no marks or format characters.
bool IsAscii(const char* text, int32_t length) {
  for (int32_t i = 0; i < length; ++i) {
    if (static_cast<uint8_t>(text[i]) >= 0x80) return false;
  }
  return true;
}

void AsciiKeyWords(const char* text, int32_t length, std::string* joined) {
  bool inWord = false;
  for (int32_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '&') continue;
    const bool upper = c >= 'A' && c <= 'Z';
    if (upper || (c >= 'a' && c <= 'z')) {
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

// Gathers a text's words one character at a time and writes each in its
// one form.
class WordWriter {
 public:
  WordWriter(Library& library, std::string* joined) : library_(library), joined_(joined) {}

  void Letter(UChar32 c) { word_.append(c); }
  void Mark(UChar32 c) {
    // A mark belongs to the letter before it; one that follows none is
    // left out.
    if (!word_.isEmpty()) word_.append(c);
  }

  bool EndWord() {
    if (word_.isEmpty()) return true;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString folded = library_.nfd->normalize(word_, status);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    const icu::UnicodeString composed = library_.nfc->normalize(folded, status);
    word_.remove();
    if (U_FAILURE(status)) return false;
    if (!joined_->empty()) joined_->push_back(' ');
    composed.toUTF8String(*joined_);
    return true;
  }

 private:
  Library& library_;
  std::string* joined_;
  icu::UnicodeString word_;
};

bool LibraryKeyWords(const char* text, int32_t length, std::string* joined) {
  Library& library = TheLibrary();
  if (!library.ok()) return false;
  // What is ignored goes first, so that it divides nothing: "Da&tei" is one
  // word, as a soft hyphen inside a word is.
  const icu::UnicodeString decoded =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text, length));
  icu::UnicodeString kept;
  for (int32_t i = 0; i < decoded.length();) {
    const UChar32 c = decoded.char32At(i);
    if (ClassOf(c) != CharClass::kIgnored) kept.append(c);
    i += U16_LENGTH(c);
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString composed = library.nfc->normalize(kept, status);
  if (U_FAILURE(status)) return false;

  // The word iterator divides runs of letters that a script writes without
  // spaces; the classes divide everything else.
  WordWriter writer(library, joined);
  icu::BreakIterator& words = *library.words;
  words.setText(composed);
  int32_t start = words.first();
  for (int32_t end = words.next(); end != icu::BreakIterator::DONE;
       start = end, end = words.next()) {
    for (int32_t i = start; i < end;) {
      const UChar32 c = composed.char32At(i);
      i += U16_LENGTH(c);
      switch (ClassOf(c)) {
        case CharClass::kLetter: writer.Letter(c); break;
        case CharClass::kMark: writer.Mark(c); break;
        case CharClass::kIgnored: break;
        case CharClass::kSeparator:
          if (!writer.EndWord()) return false;
          break;
      }
    }
    if (!writer.EndWord()) return false;
  }
  // The iterator keeps a reference to the text, which goes now.
  words.setText(icu::UnicodeString());
  return true;
}

}  // namespace

bool UnicodeKeyWords(const char* text, std::string* joined) {
  const size_t size = std::strlen(text);
  if (size > INT32_MAX) return false;
  const int32_t length = static_cast<int32_t>(size);
  if (IsAscii(text, length)) {
    AsciiKeyWords(text, length, joined);
    return true;
  }
  if (!IsWellFormedUtf8Span(text, length)) return false;
  const size_t before = joined->size();
  if (LibraryKeyWords(text, length, joined)) return true;
  joined->resize(before);
  return false;
}

bool IsWellFormedUtf8(const char* text) {
  const size_t size = std::strlen(text);
  return size <= INT32_MAX && IsWellFormedUtf8Span(text, static_cast<int32_t>(size));
}
