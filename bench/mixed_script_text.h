// Mixed-script text for benchmarks of UTF-8 TMs: the generated windows-1252
// sentences (tsv_generator.h) rewritten, each in one of eight scripts, so
// that a TM holds Polish, Russian, Greek, Arabic, Chinese, Japanese, Thai
// and English side by side.
//
// A sentence's script follows from its first word, and a word always
// becomes the same word of that script: a near duplicate stays near, and
// common words stay common. Chinese, Japanese and Thai are written without
// spaces between words, as those languages are.

#ifndef TARVENNA_BENCH_MIXED_SCRIPT_TEXT_H_
#define TARVENNA_BENCH_MIXED_SCRIPT_TEXT_H_

#include <string>
#include <vector>

#include "bench/tsv_generator.h"

// `text` (windows-1252) in the script of its first word, as UTF-8.
std::string MixedScriptText(const std::string& text);

// The lines with their sources so rewritten and their texts in UTF-8.
std::vector<TsvLine> MixedScriptLines(const std::vector<TsvLine>& lines);

#endif  // TARVENNA_BENCH_MIXED_SCRIPT_TEXT_H_
