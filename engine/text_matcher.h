// TextMatcher: one text condition of a search (TextCondition,
// translation_memory.h), made ready to test the texts of a TM against.
//
// Texts are compared as Unicode: a windows-1252 TM's bytes are read as the
// characters they stand for, a UTF-8 TM's as UTF-8. Without matchCase a
// phrase or a regular expression matches whatever Unicode case folding
// makes alike ("Straße", "STRASSE"); words are the TM's key words, which
// are folded already.
//
// For the searches that must not read every entry, a matcher tells which
// key words every text it matches holds: the word index finds the few
// entries that hold them. A phrase can say so only of the words it
// surrounds with blanks or punctuation on both sides, since its first and
// last words may be parts of longer ones; and only of words of ASCII
// letters, whose bounds no dictionary or script rule can move.

#ifndef TARVENNA_ENGINE_TEXT_MATCHER_H_
#define TARVENNA_ENGINE_TEXT_MATCHER_H_

#include <memory>
#include <string>
#include <vector>

#include "engine/status.h"
#include "engine/translation_memory.h"

class TextMatcher {
 public:
  // Prepares `condition` for texts in `encodingName`. kInvalidArgument,
  // saying why, for a regular expression that is not one, or a text that
  // is not in the encoding.
  static Status Make(const TextCondition& condition, const std::string& encodingName,
                     std::unique_ptr<TextMatcher>* matcher);
  virtual ~TextMatcher() = default;

  // Whether `text`, in the TM's encoding, passes the condition.
  virtual bool Matches(const std::string& text) = 0;

  // Ok, or why the last Matches could not tell (a regular expression
  // that ran too long on the text); that text counts as not matching.
  const Status& failure() const { return failure_; }

  // Key words (as a key holds them) of every text that passes; empty when
  // no such words can be named.
  const std::vector<std::string>& RequiredKeyWords() const { return required_; }

 protected:
  std::vector<std::string> required_;
  Status failure_;
};

#endif  // TARVENNA_ENGINE_TEXT_MATCHER_H_
