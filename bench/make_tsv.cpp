// Writes a benchmark TM file of tab-delimited lines.
//
//   build/bench/make_tsv LINES OUT [--mixed-script]
//
// --mixed-script: the same lines with their sources in eight scripts, as
// UTF-8 (mixed_script_text.h), for an import into a UTF-8 TM.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/mixed_script_text.h"
#include "bench/tsv_generator.h"

int main(int argc, char** argv) {
  const bool mixed = argc == 4 && std::strcmp(argv[3], "--mixed-script") == 0;
  if (argc != 3 && !mixed) {
    std::fprintf(stderr, "usage: make_tsv LINES OUT [--mixed-script]\n");
    return 2;
  }
  TsvGenerator generator;
  std::vector<TsvLine> lines = generator.Lines(std::atoi(argv[1]));
  if (mixed) lines = MixedScriptLines(lines);
  if (!TsvGenerator::Write(argv[2], lines)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
