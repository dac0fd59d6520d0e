// TargetWordIndex: which records' targets hold which words, the words a
// key of the target would have, so that a search of the targets reads only
// the entries that can match.
//
// Records are numbered as the RecordTable (and the WordIndex of the
// sources) numbers them, in KeyIndex order; each is indexed in turn, a
// deleted one with no words. Built by the first search that needs it,
// which reads every entry once, and kept up to date as entries are added;
// memory only, never written to the file.

#ifndef TARVENNA_ENGINE_TARGET_WORD_INDEX_H_
#define TARVENNA_ENGINE_TARGET_WORD_INDEX_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engine/key_record.h"
#include "engine/posting_list.h"
#include "engine/word_dictionary.h"

// The numbers, ascending, of the records that hold every one of `words`
// (as keys hold them), by a dictionary and the posting lists of its words.
void RecordsHoldingAll(const WordDictionary& dictionary,
                       const std::vector<PostingList>& postings,
                       const std::vector<std::string>& words, std::vector<uint32_t>* records);

class TargetWordIndex {
 public:
  // Indexes the next record, by the words of its target's key joined by
  // single blanks (JoinedKeyWords).
  void Add(const std::string& joined);
  void Clear();
  void MarkBuilt() { built_ = true; }
  bool built() const { return built_; }
  // How many records are indexed: the number the next one gets.
  uint32_t size() const { return records_; }

  // The numbers, ascending, of the records whose targets hold every word
  // of `words` (keys' words, as the key of a text gives them).
  void RecordsWithAll(const std::vector<std::string>& words,
                      std::vector<uint32_t>* records) const {
    RecordsHoldingAll(words_, postings_, words, records);
  }
  size_t MemoryUsage() const;

 private:
  WordDictionary words_;
  std::vector<PostingList> postings_;  // by word number
  uint32_t records_ = 0;
  bool built_ = false;
};

#endif  // TARVENNA_ENGINE_TARGET_WORD_INDEX_H_
