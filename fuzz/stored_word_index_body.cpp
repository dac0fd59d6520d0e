// FuzzStoredWordIndex: arbitrary bytes as the image of a stored word index,
// given the page checksums a stored one has, so that what they meet is the
// reader's checks of counts and bounds, not its checksums. Read in place
// and queried, then copied into memory and queried again: no read may leave
// the image, every candidate is a record the index holds, in ascending
// order, and an index found whole answers the same both ways.

#include <memory>
#include <string>
#include <vector>

#include "engine/byte_order.h"
#include "engine/env.h"
#include "engine/mapped_word_index.h"
#include "engine/word_index.h"
#include "fuzz/fuzz_bodies.h"
#include "fuzz/fuzz_check.h"

namespace {

// The KeyIndex the records are said to start in.
constexpr uint32_t kKeysSize = 1 << 20;

// The image followed by its page checksums, as a stored index ends.
std::unique_ptr<MappedFile> WithPageSums(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string sums;
  for (size_t page = 0; page < size; page += MappedWordIndex::kPageSize) {
    const size_t length = std::min<size_t>(MappedWordIndex::kPageSize, size - page);
    AppendU64(&sums, WordIndexChecksum(data + page, length));
  }
  AppendU64(&sums, WordIndexChecksum(reinterpret_cast<const uint8_t*>(sums.data()), sums.size()));
  bytes.insert(bytes.end(), sums.begin(), sums.end());
  return BytesAsMappedFile(std::move(bytes));
}

std::vector<std::vector<uint32_t>> Candidates(WordIndex& index, const std::vector<KeyWord>& query,
                                              uint32_t records) {
  std::vector<std::vector<uint32_t>> found;
  for (bool concordance : {false, true}) {
    for (float minimum : {0.3f, 0.75f, 1.0f}) {
      std::vector<uint32_t> candidates;
      index.FindCandidates(query, concordance, minimum, candidates);
      for (size_t i = 0; i < candidates.size(); ++i) {
        Require(candidates[i] < records, "a candidate is a record the index holds");
        Require(i == 0 || candidates[i - 1] < candidates[i], "candidates ascend, each once");
        index.RecordStart(candidates[i]);
      }
      found.push_back(std::move(candidates));
    }
  }
  return found;
}

}  // namespace

void FuzzStoredWordIndex(const uint8_t* data, size_t size) {
  const uint32_t records = size >= 8 ? DecodeU32(data + 4) : 0;
  std::unique_ptr<MappedWordIndex> mapped =
      MappedWordIndex::Open(WithPageSums(data, size), 0, records, kKeysSize);
  if (!mapped) return;
  // A query of the index's first words, one of them twice, and a stranger.
  std::vector<std::string> words;
  for (uint32_t id = 0; id < mapped->words() && id < 6; ++id) words.push_back(mapped->Word(id));
  if (!words.empty()) words.push_back(words.front());
  words.push_back("stranger");
  std::vector<KeyWord> query;
  for (const std::string& word : words) {
    query.push_back(KeyWord{reinterpret_cast<const uint8_t*>(word.data()),
                            static_cast<uint32_t>(word.size())});
  }

  WordIndex index;
  index.Map(std::move(mapped));
  const std::vector<std::vector<uint32_t>> inPlace = Candidates(index, query, records);
  const bool damaged = index.damaged();
  if (!index.CopyIntoMemory()) return;
  const std::vector<std::vector<uint32_t>> inMemory = Candidates(index, query, records);
  Require(damaged || inPlace == inMemory, "an index found whole answers the same in memory");
}
