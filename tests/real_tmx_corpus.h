// The real TMX files beside the checkout (../shared/real-tmx, from other
// projects, never copied here): which files, and their languages as their
// SOURCES.tsv names them. Tests that read them are skipped where they are
// not.

#ifndef TARVENNA_TESTS_REAL_TMX_CORPUS_H_
#define TARVENNA_TESTS_REAL_TMX_CORPUS_H_

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

struct CorpusFile {
  std::string name;
  std::vector<std::string> languages;
};

// Empty where the folder or its SOURCES.tsv is missing.
inline std::vector<CorpusFile> ReadCorpusSources(const std::string& folder) {
  std::vector<CorpusFile> files;
  std::ifstream sources(PathOf(folder + "/SOURCES.tsv"));
  std::string line;
  std::getline(sources, line);  // the heading
  while (std::getline(sources, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() < 10) continue;
    CorpusFile file{fields[0], {}};
    std::stringstream languages(fields[9]);
    for (std::string language; languages >> language;) file.languages.push_back(language);
    files.push_back(file);
  }
  return files;
}

#endif  // TARVENNA_TESTS_REAL_TMX_CORPUS_H_
