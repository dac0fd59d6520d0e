#include "engine/word_index.h"

#include <algorithm>
#include <utility>

#include "engine/fuzzy_score.h"

namespace {

// Scoring a candidate exactly costs about as much as reading this many
// entries of a posting list.
constexpr uint64_t kScoringCostInListEntries = 32;

constexpr uint32_t kUnknownLists = UINT32_MAX;

uint32_t LowestBit(uint32_t mask) {
  uint32_t bit = 0;
  while ((mask & 1u) == 0) {
    mask >>= 1;
    ++bit;
  }
  return bit;
}

}  // namespace

bool WordIndex::Build(const KeyIndex& keys,
                      const std::function<bool(uint64_t, uint64_t)>& progress) {
  Clear();
  KeyRecord record;
  for (uint32_t start = 0; keys.RecordAt(start, &record); start = record.end) {
    Index(record);
    if (progress && recordStarts_.size() % 65536 == 0 && !progress(start, keys.size())) {
      Clear();
      return false;
    }
  }
  ChooseFrequentWords();
  built_ = true;
  return true;
}

void WordIndex::ChooseFrequentWords() {
  std::vector<uint32_t> byRecords(postings_.size());
  for (uint32_t id = 0; id < byRecords.size(); ++id) byRecords[id] = id;
  const size_t chosen = std::min<size_t>(kFrequentWords, byRecords.size());
  std::partial_sort(byRecords.begin(), byRecords.begin() + chosen, byRecords.end(),
                    [this](uint32_t a, uint32_t b) {
                      return postings_[a].size() > postings_[b].size();
                    });
  for (size_t slot = 0; slot < chosen; ++slot) {
    const uint32_t id = byRecords[slot];
    frequentSlots_[id] = static_cast<uint8_t>(slot);
    PostingList::Cursor(postings_[id]).VisitBelow(UINT32_MAX, [&](uint32_t record) {
      frequentMasks_[record] |= 1u << slot;
    });
  }
}

void WordIndex::Add(const KeyIndex& keys, uint32_t recordStart) {
  if (mapped_ && !CopyIntoMemory()) {
    // The record is in `keys` already, so building takes it in too.
    Build(keys);
    return;
  }
  KeyRecord record;
  if (built_ && keys.RecordAt(recordStart, &record)) Index(record);
}

void WordIndex::Index(const KeyRecord& record) {
  const uint32_t number = static_cast<uint32_t>(recordStarts_.size());
  recordStarts_.push_back(record.start);
  scratchWords_.clear();
  record.AppendWords(scratchWords_);
  recordWordCounts_.push_back(
      static_cast<uint16_t>(std::min<size_t>(scratchWords_.size(), UINT16_MAX)));
  uint32_t mask = 0;
  for (const KeyWord& word : scratchWords_) {
    const uint32_t id = words_.FindOrAdd(word);
    if (id == postings_.size()) {
      postings_.emplace_back();
      frequentSlots_.push_back(kNoSlot);
    }
    postings_[id].Append(number);
    if (frequentSlots_[id] != kNoSlot) mask |= 1u << frequentSlots_[id];
  }
  frequentMasks_.push_back(mask);
}

void WordIndex::Clear() {
  mapped_.reset();
  words_.Clear();
  std::vector<PostingList>().swap(postings_);
  std::vector<uint32_t>().swap(recordStarts_);
  std::vector<uint16_t>().swap(recordWordCounts_);
  std::vector<uint32_t>().swap(frequentMasks_);
  std::vector<uint8_t>().swap(frequentSlots_);
  std::vector<uint32_t>().swap(bounds_);
  std::vector<uint32_t>().swap(touched_);
  built_ = false;
}

// Each distinct query word that the TM knows, with how often the query
// holds it (a record holding that word gains that many towards its bound),
// rarest first.
std::vector<WordIndex::QueryWord> WordIndex::KnownWords(
    const std::vector<KeyWord>& queryWords) const {
  std::vector<QueryWord> known;
  for (const KeyWord& word : queryWords) {
    const uint32_t id = FindWord(word);
    if (id == WordDictionary::kNone) continue;
    auto it = std::find_if(known.begin(), known.end(),
                           [id](const QueryWord& k) { return k.word == id; });
    if (it == known.end()) {
      known.push_back(QueryWord{id, 1, ListSize(id)});
    } else {
      ++it->gain;
    }
  }
  std::sort(known.begin(), known.end(), [](const QueryWord& a, const QueryWord& b) {
    return a.records < b.records;
  });
  return known;
}

void WordIndex::FindCandidates(const std::vector<KeyWord>& queryWords,
                               bool concordance, float minimum,
                               std::vector<uint32_t>& candidates) {
  candidates.clear();
  WalkCandidates(queryWords, concordance, minimum,
                 [&](const std::vector<uint32_t>& found) {
                   candidates.insert(candidates.end(), found.begin(), found.end());
                   return minimum;
                 });
}

void WordIndex::WalkCandidates(const std::vector<KeyWord>& queryWords,
                               bool concordance, float minimum,
                               const BlockScorer& scoreBlock) {
  const std::vector<QueryWord> known = KnownWords(queryWords);
  const int32_t queryCount = static_cast<int32_t>(queryWords.size());
  Walk walk;
  for (const QueryWord& word : known) walk.cursors.push_back(CursorFor(word.word));
  walk.gainFrom.assign(known.size() + 1, 0);
  for (size_t p = known.size(); p-- > 0;) {
    walk.gainFrom[p] = walk.gainFrom[p + 1] + known[p].gain;
  }
  PlanWalk(known, queryCount, concordance, minimum, walk);

  // Record by record, in blocks small enough that the bounds of a block
  // stay in the processor's cache.
  CommonWordsNeeded needed(queryCount, concordance, minimum);
  std::vector<uint32_t> candidates;
  const uint32_t records = RecordCount();
  bounds_.assign(std::min(records, kBlockRecords), 0);
  for (uint32_t first = 0; first < records; first += kBlockRecords) {
    const uint32_t end = first + std::min(kBlockRecords, records - first);
    candidates.clear();
    FindCandidatesInBlock(first, end, known, walk, needed, candidates);
    const float next = scoreBlock(candidates);
    if (next > minimum) {
      // A higher minimum walks a prefix of the lists walked so far, whose
      // cursors all stand at this block's end; the lists no longer walked
      // are read only for records found, from wherever they stand.
      minimum = next;
      PlanWalk(known, queryCount, concordance, minimum, walk);
      needed = CommonWordsNeeded(queryCount, concordance, minimum);
    }
  }
}

// The most common words are not walked while together they cannot reach
// the minimum: a record that holds none of the others is no hit, and one
// that does is found through them. Their lists are the long ones, so this
// is where a query's time goes.
void WordIndex::PlanWalk(const std::vector<QueryWord>& known, int32_t queryCount,
                         bool concordance, float minimum, Walk& walk) const {
  walk.walked = known.size();
  walk.frequentMask = 0;
  walk.frequentGains.fill(0);
  walk.frequentGainsAreOne = true;
  walk.looseGain = 0;
  walk.looseRecords = 0;
  uint32_t unwalkedGain = 0;
  while (walk.walked > 0) {
    const QueryWord& word = known[walk.walked - 1];
    WordMatch onlyUnwalked;
    onlyUnwalked.common = static_cast<int32_t>(unwalkedGain + word.gain);
    // A record needs as many words as it has common ones, and the best
    // score for c common words is that of a record of c words.
    if (WordScore(onlyUnwalked, queryCount, onlyUnwalked.common, concordance) >=
        minimum) {
      break;
    }
    unwalkedGain += word.gain;
    const uint8_t slot = SlotOf(word.word);
    if (slot != kNoSlot) {
      walk.frequentMask |= 1u << slot;
      walk.frequentGains[slot] = word.gain;
      walk.frequentGainsAreOne = walk.frequentGainsAreOne && word.gain == 1;
    } else {
      walk.looseGain += word.gain;
      walk.looseRecords += word.records;
    }
    --walk.walked;
  }
  walk.listsFor.fill(kUnknownLists);
}

uint32_t WordIndex::ListsFor(uint32_t recordWords, Walk& walk,
                             CommonWordsNeeded& needed) {
  const bool cached = recordWords < walk.listsFor.size();
  if (cached && walk.listsFor[recordWords] != kUnknownLists) {
    return walk.listsFor[recordWords];
  }
  // The fewest rarest words whose rest cannot give enough common words; a
  // record too long to be a hit needs none.
  const uint32_t need = needed.Needed(recordWords);
  uint32_t lists = 0;
  while (walk.gainFrom[lists] >= need) ++lists;
  if (cached) walk.listsFor[recordWords] = lists;
  return lists;
}

// The gain of the query's unwalked frequent words that a record's mask
// holds.
uint32_t WordIndex::FrequentGain(uint32_t mask, const Walk& walk) {
  mask &= walk.frequentMask;
  uint32_t gain = 0;
  if (walk.frequentGainsAreOne) {
    for (; mask != 0; mask &= mask - 1) ++gain;
  } else {
    for (; mask != 0; mask &= mask - 1) {
      gain += walk.frequentGains[LowestBit(mask)];
    }
  }
  return gain;
}

void WordIndex::FindCandidatesInBlock(uint32_t first, uint32_t end,
                                      const std::vector<QueryWord>& known,
                                      Walk& walk, CommonWordsNeeded& needed,
                                      std::vector<uint32_t>& candidates) {
  touched_.clear();
  for (size_t i = 0; i < walk.walked; ++i) {
    const uint32_t gain = known[i].gain;
    walk.cursors[i].VisitBelow(end, [&](uint32_t record) {
      // Only a damaged stored list goes back.
      if (record < first) return;
      uint32_t& bound = bounds_[record - first];
      if (bound == 0) {
        // Found by none of the rarer words: a hit of this length would
        // have been, unless this word is among those it must hold one of.
        const uint16_t words = WordCountOf(record);
        const uint32_t lists = words < walk.listsFor.size() ? walk.listsFor[words]
                                                            : kUnknownLists;
        if (i >= (lists != kUnknownLists ? lists : ListsFor(words, walk, needed))) {
          return;
        }
        touched_.push_back(record);
      }
      bound += gain;
    });
  }
  if (touched_.empty()) return;

  if (walk.frequentMask != 0) {
    for (uint32_t record : touched_) {
      bounds_[record - first] += FrequentGain(MaskOf(record), walk);
    }
  }

  // Counting the other unwalked words as held keeps every bound an upper
  // one, but a loose one: where that would leave many records to score,
  // their lists are walked after all, for the records already found only.
  const auto reaches = [&](uint32_t record, uint32_t gain) {
    // A word count saturated below the true one only raises the bound, so
    // the test stays on the safe side.
    return needed.Reached(bounds_[record - first] + gain, WordCountOf(record));
  };
  uint32_t looseGain = walk.looseGain;
  if (looseGain > 0) {
    const uint64_t loose = static_cast<uint64_t>(
        std::count_if(touched_.begin(), touched_.end(),
                      [&](uint32_t record) { return reaches(record, looseGain); }));
    const uint64_t looseHere = walk.looseRecords * (end - first) / RecordCount();
    if (loose * kScoringCostInListEntries > looseHere) {
      for (size_t i = walk.walked; i < known.size(); ++i) {
        if (SlotOf(known[i].word) != kNoSlot) continue;
        const uint32_t gain = known[i].gain;
        walk.cursors[i].VisitBelow(end, [&](uint32_t record) {
          // Records of earlier blocks, where this list was not walked.
          if (record < first) return;
          uint32_t& bound = bounds_[record - first];
          if (bound != 0) bound += gain;
        });
      }
      looseGain = 0;
    }
  }

  const size_t before = candidates.size();
  for (uint32_t record : touched_) {
    if (reaches(record, looseGain)) candidates.push_back(record);
    bounds_[record - first] = 0;
  }
  // Each list gives its records in order (a damaged stored one may not),
  // but several lists interleave.
  if (!std::is_sorted(candidates.begin() + before, candidates.end())) {
    std::sort(candidates.begin() + before, candidates.end());
  }
}

size_t WordIndex::MemoryUsage() const {
  size_t bytes = words_.MemoryUsage() +
                 postings_.capacity() * sizeof(PostingList) +
                 recordStarts_.capacity() * sizeof(uint32_t) +
                 recordWordCounts_.capacity() * sizeof(uint16_t) +
                 frequentMasks_.capacity() * sizeof(uint32_t) +
                 frequentSlots_.capacity() +
                 bounds_.capacity() * sizeof(uint32_t) +
                 touched_.capacity() * sizeof(uint32_t);
  for (const PostingList& list : postings_) bytes += list.MemoryUsage() - sizeof(list);
  return bytes;
}
