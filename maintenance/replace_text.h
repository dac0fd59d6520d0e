// ReplaceText: replaces a text, or every match of a regular expression
// (ICU's), in the sources, the targets or both of the entries a search
// finds: a term changed across the whole TM. One change (see cleanup.h);
// each result passes the duplicate test of an edit against the TM as it
// stands when it is written, in the TM's order, and an entry whose result
// is stored already (or whose source would lose its words) stays as it
// was, counted.

#ifndef TARVENNA_MAINTENANCE_REPLACE_TEXT_H_
#define TARVENNA_MAINTENANCE_REPLACE_TEXT_H_

#include <string>

#include "maintenance/cleanup.h"

struct ReplaceRule {
  bool inSources = false;
  bool inTargets = true;
  // In the TM's encoding. As a regular expression, or else looked for as
  // it is; letter case folded unless matchCase.
  std::string find;
  bool regex = false;
  bool matchCase = false;
  // What takes each match's place; for a regular expression, $1 stands
  // for the first group's text and \$ for a dollar sign.
  std::string replacement;
  // Only the entries this finds; an empty filter finds every entry.
  SearchFilter scope;
};

CleanupReport ReplaceText(TranslationMemory& tm, const ReplaceRule& rule,
                          const CleanupOptions& options);

#endif  // TARVENNA_MAINTENANCE_REPLACE_TEXT_H_
