// UnicodeKeyWords: the key words of a UTF-8 text, for TMs that hold UTF-8.
//
// The rules follow those of windows-1252 TMs, for every script:
// - letters of every script make words, with the combining marks that
//   follow them; digits, punctuation, symbols, spaces and controls
//   separate words, but for "]", "}" and "`", which windows-1252 keys keep
//   in their words: an ASCII text keys alike in a TM of either encoding;
// - "&" (a menu accelerator's marker) and invisible format characters
//   (joiners, soft hyphens, direction marks) neither end a word nor start
//   one;
// - scripts written without spaces (Chinese, Japanese, Thai, Lao, Khmer,
//   Burmese) are divided into words by a dictionary;
// - each word is compared in one form: full case folding after canonical
//   decomposition, then composed again (NFC), so "Straße" and "STRASSE",
//   or a decomposed and a composed "é", give the same word.
//
// This is the one place that knows the Unicode library (ICU); the rest of
// the engine sees bytes. A windows-1252 TM never comes here.

#ifndef TARVENNA_ENGINE_UNICODE_KEY_WORDS_H_
#define TARVENNA_ENGINE_UNICODE_KEY_WORDS_H_

#include <string>
#include <vector>

#include "engine/key_word_span.h"

// Appends to `joined` the words of the NUL-terminated UTF-8 `text`, each
// as UTF-8, separated by single blanks. False, leaving `joined` as it was,
// when the text is not well-formed UTF-8 or the Unicode library fails.
bool UnicodeKeyWords(const char* text, std::string* joined);

// UnicodeKeyWords, and where each word stands in `text` (bytes), one
// span a word. The words are made exactly as UnicodeKeyWords makes them.
bool UnicodeKeyWordsWithSpans(const char* text, std::string* joined,
                              std::vector<KeyWordSpan>* spans);

// UnicodeKeyWordsWithSpans always through the library's UTF-16 form of the
// text, never reading it straight from its UTF-8 nor taking the ASCII
// shortcut: the reference those quicker readings must agree with.
bool UnicodeKeyWordsThroughLibrary(const char* text, std::string* joined,
                                   std::vector<KeyWordSpan>* spans);

// Whether the NUL-terminated `text` is well-formed UTF-8 (no stray or
// overlong bytes, no surrogates, nothing past U+10FFFF).
bool IsWellFormedUtf8(const char* text);

#endif  // TARVENNA_ENGINE_UNICODE_KEY_WORDS_H_
