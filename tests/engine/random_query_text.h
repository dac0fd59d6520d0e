// Random texts for tests that compare two ways of answering a query (the
// word index against a plain scan, a shared TM against a TM file).

#ifndef TARVENNA_TESTS_ENGINE_RANDOM_QUERY_TEXT_H_
#define TARVENNA_TESTS_ENGINE_RANDOM_QUERY_TEXT_H_

#include <random>
#include <string>

// Few words with case, punctuation and repeats, so that texts often share
// words, in and out of order, and often have equal keys.
inline std::string RandomQueryText(std::mt19937& random, int maxWords) {
  static const char* const kWords[] = {"open", "Open", "file", "the", "a",
                                       "b",    "a",    "new",  "x]", "Save"};
  static const char* const kGaps[] = {" ", "  ", ", ", "&", "-", "1"};
  std::string text;
  const int words = 1 + static_cast<int>(random() % maxWords);
  for (int i = 0; i < words; ++i) {
    if (i > 0) text += kGaps[random() % 6];
    text += kWords[random() % 10];
  }
  if (random() % 4 == 0) text += "!";
  return text;
}

#endif  // TARVENNA_TESTS_ENGINE_RANDOM_QUERY_TEXT_H_
