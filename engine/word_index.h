// WordIndex: which records hold which key words, so that a query scores
// only the records that can reach its threshold instead of every record.
//
// A record can only score above 0 if it shares a word with the query, and
// its common word count c can be no more than the number of query words
// (repeats included) that it holds, nor than its own number of words. That bound, put into the score formula,
// gives the best score the record could reach; a record whose best score
// stays below the threshold cannot be a hit. The others are returned in
// KeyIndex order, to be scored exactly as a full scan scores them, so the
// hits, their scores and the order of equal hits are the same.
//
// A query's words are looked up rarest first. A hit must hold enough of
// them that it holds at least one of the rarest few (the more words a
// record has, the more common words it needs, and the fewer of the rarest
// lists need to find it), so the long lists of the most common words are
// not walked to find records: whether a record found holds such a word is
// read from its mask of frequent words. Records go through in blocks
// whose bounds fit the processor's cache.
//
// Built from the KeyIndex on first use and kept up to date as entries are
// added. Its image (word_index_image.cpp) is what a TM file's stored word
// index (word_index_file.h) keeps, so that a later process maps it rather
// than building it again: a mapped index is read in place
// (mapped_word_index.h) until an entry is added, when it is copied into
// memory to grow there.

#ifndef TARVENNA_ENGINE_WORD_INDEX_H_
#define TARVENNA_ENGINE_WORD_INDEX_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/common_words_needed.h"
#include "engine/key_index.h"
#include "engine/key_record.h"
#include "engine/mapped_word_index.h"
#include "engine/posting_list.h"
#include "engine/target_word_index.h"
#include "engine/word_dictionary.h"

class WordIndex {
 public:
  // Indexes every complete record of `keys`, telling `progress` how many
  // records are done; false, the index cleared, when it asked to stop.
  bool Build(const KeyIndex& keys, const std::function<bool(uint64_t, uint64_t)>& progress = {});
  // Indexes the record at `recordStart`, which must follow every record
  // indexed so far.
  void Add(const KeyIndex& keys, uint32_t recordStart);
  void Clear();
  bool built() const { return built_; }

  // Appends the index's image (mapped_word_index.h) to `out`: everything
  // it holds, in a form that does not depend on this process (no hash, no
  // address). A mapped index has its image already.
  void AppendImage(std::string* out) const;
  // Reads the index from a stored one, in place.
  void Map(std::unique_ptr<MappedWordIndex> mapped);
  bool mapped() const { return mapped_ != nullptr; }
  // Whether the stored index it reads from was found damaged: what it
  // answered since is to be thrown away, and the index built again.
  bool damaged() const { return mapped_ && mapped_->damaged(); }
  // Copies a mapped index into memory, where it can grow. False, the index
  // cleared, when the stored one turns out damaged.
  bool CopyIntoMemory();

  // The numbers, ascending, of the records whose best possible score for
  // `queryWords` reaches `minimum` (which must be above 0).
  void FindCandidates(const std::vector<KeyWord>& queryWords, bool concordance,
                      float minimum, std::vector<uint32_t>& candidates);

  // Given one block's candidates (ascending, each block after the one
  // before), returns the minimum for the records after them, which may only
  // rise.
  using BlockScorer = std::function<float(const std::vector<uint32_t>& candidates)>;
  // The candidates of FindCandidates a block of records at a time. A caller
  // that wants only the best few hits raises the minimum to the score of
  // the worst of them as it finds them: the words that can no longer make
  // up the difference are then read from masks or not at all, instead of
  // their long lists being walked, and fewer records are scored.
  void WalkCandidates(const std::vector<KeyWord>& queryWords, bool concordance,
                      float minimum, const BlockScorer& scoreBlock);

  // The numbers, ascending, of the records whose keys hold every one of
  // `words`.
  // A mapped index is copied into memory first; nothing is found if it is
  // damaged.
  void RecordsWithAll(const std::vector<std::string>& words, std::vector<uint32_t>* records) {
    records->clear();
    if (mapped_ && !CopyIntoMemory()) return;
    RecordsHoldingAll(words_, postings_, words, records);
  }

  uint32_t RecordStart(uint32_t record) const {
    return mapped_ ? mapped_->RecordStart(record) : recordStarts_[record];
  }
  size_t MemoryUsage() const;

 private:
  // Records are scored in blocks of this many, so that a block's bounds
  // stay in the processor's cache.
  static constexpr uint32_t kBlockRecords = 32768;
  // The most frequent words, as the index was built, each have a bit in
  // every record's mask: their lists are the longest, and a query need not
  // walk them to know which of its records hold them.
  static constexpr uint32_t kFrequentWords = 32;
  static constexpr uint8_t kNoSlot = 0xFF;

  struct QueryWord {
    uint32_t word;     // its number
    uint32_t gain;     // how often the query holds it
    uint32_t records;  // how many records hold it
  };

  // How one query goes through the lists: its rarest words are walked for
  // every block, the others only where that saves scoring.
  struct Walk {
    size_t walked = 0;           // the first `walked` words, rarest first
    // Of the others, the frequent words are looked up in each record's
    // mask; the rest count as held unless their lists are walked after all.
    uint32_t frequentMask = 0;
    std::array<uint32_t, 32> frequentGains{};  // by slot
    bool frequentGainsAreOne = true;
    uint32_t looseGain = 0;
    uint64_t looseRecords = 0;
    std::vector<PostingList::Cursor> cursors;  // one per word
    // By word p, the gain of words p, p+1, ... together.
    std::vector<uint32_t> gainFrom;
    // By record word count, how many of the rarest words a record must
    // hold one of to be a hit: longer records need more common words, so
    // fewer of the rarest lists need to find them.
    std::array<uint32_t, 256> listsFor;
  };

  // What the index holds, in memory or mapped.
  uint32_t RecordCount() const {
    return mapped_ ? mapped_->records() : static_cast<uint32_t>(recordStarts_.size());
  }
  uint32_t FindWord(const KeyWord& word) const {
    return mapped_ ? mapped_->Find(word) : words_.Find(word);
  }
  uint32_t ListSize(uint32_t id) const {
    return mapped_ ? mapped_->ListSize(id) : postings_[id].size();
  }
  PostingList::Cursor CursorFor(uint32_t id) const {
    return mapped_ ? PostingList::Cursor(mapped_->ListBytes(id)) : PostingList::Cursor(postings_[id]);
  }
  uint8_t SlotOf(uint32_t id) const {
    return mapped_ ? mapped_->FrequentSlot(id) : frequentSlots_[id];
  }
  uint16_t WordCountOf(uint32_t record) const {
    return mapped_ ? mapped_->WordCount(record) : recordWordCounts_[record];
  }
  uint32_t MaskOf(uint32_t record) const {
    return mapped_ ? mapped_->FrequentMask(record) : frequentMasks_[record];
  }

  std::vector<QueryWord> KnownWords(const std::vector<KeyWord>& queryWords) const;
  void PlanWalk(const std::vector<QueryWord>& known, int32_t queryCount,
                bool concordance, float minimum, Walk& walk) const;
  static uint32_t ListsFor(uint32_t recordWords, Walk& walk,
                           CommonWordsNeeded& needed);
  void FindCandidatesInBlock(uint32_t first, uint32_t end,
                             const std::vector<QueryWord>& known, Walk& walk,
                             CommonWordsNeeded& needed,
                             std::vector<uint32_t>& candidates);
  void Index(const KeyRecord& record);
  void ChooseFrequentWords();
  static uint32_t FrequentGain(uint32_t mask, const Walk& walk);

  // Set while the index is read in place; the members below are empty then.
  // Reading a mapped index checks its pages, hence not const.
  std::unique_ptr<MappedWordIndex> mapped_;
  WordDictionary words_;
  std::vector<PostingList> postings_;     // by word number
  std::vector<uint32_t> recordStarts_;    // by record number
  std::vector<uint16_t> recordWordCounts_;  // saturated at 65,535
  std::vector<uint32_t> frequentMasks_;   // by record number
  std::vector<uint8_t> frequentSlots_;    // by word number
  std::vector<KeyWord> scratchWords_;
  std::vector<uint32_t> bounds_;          // per record of a block, zero
                                          // between blocks
  std::vector<uint32_t> touched_;
  bool built_ = false;
};

#endif  // TARVENNA_ENGINE_WORD_INDEX_H_
