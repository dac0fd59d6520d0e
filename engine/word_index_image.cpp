// WordIndex's image, as a stored word index keeps it and maps it
// (mapped_word_index.h has its layout), and a mapped index copied into
// memory.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/byte_order.h"
#include "engine/word_index.h"

void WordIndex::AppendImage(std::string* out) const {
  const std::string& arena = words_.arena();
  const std::vector<uint32_t>& ends = words_.ends();
  const uint32_t wordCount = words_.size();
  uint64_t postingBytes = 0;
  for (const PostingList& list : postings_) postingBytes += list.bytes().size();
  AppendU32(out, wordCount);
  AppendU32(out, static_cast<uint32_t>(recordStarts_.size()));
  AppendU64(out, arena.size());
  AppendU64(out, postingBytes);
  out->append(arena);
  for (uint32_t end : ends) AppendU32(out, end);

  // The words in the order of their bytes, for a mapped index's lookup
  // (which compares as std::string does).
  const auto word = [&](uint32_t id) {
    const uint32_t start = id == 0 ? 0 : ends[id - 1];
    return std::string_view(arena).substr(start, ends[id] - start);
  };
  std::vector<uint32_t> order(wordCount);
  for (uint32_t id = 0; id < wordCount; ++id) order[id] = id;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return word(a) < word(b); });
  for (uint32_t id : order) AppendU32(out, id);

  for (const PostingList& list : postings_) AppendU32(out, list.size());
  for (const PostingList& list : postings_) AppendU32(out, list.last());
  uint64_t listStart = 0;
  for (const PostingList& list : postings_) {
    AppendU64(out, listStart);
    listStart += list.bytes().size();
  }
  AppendU64(out, listStart);
  for (const PostingList& list : postings_) {
    out->append(reinterpret_cast<const char*>(list.bytes().data()), list.bytes().size());
  }
  for (uint32_t start : recordStarts_) AppendU32(out, start);
  for (uint16_t count : recordWordCounts_) {
    uint8_t bytes[2];
    EncodeU16(bytes, count);
    out->append(reinterpret_cast<const char*>(bytes), 2);
  }
  for (uint32_t mask : frequentMasks_) AppendU32(out, mask);
  out->append(reinterpret_cast<const char*>(frequentSlots_.data()), frequentSlots_.size());
}

namespace {

// Whether a list read from a stored index is what its counts say: `size`
// records below `records`, ascending, the last of them `last`.
bool ListIsWhole(const PostingList& list, uint32_t size, uint32_t last, uint32_t records) {
  uint32_t count = 0, previous = 0;
  bool ascending = true;
  PostingList::Cursor(list).VisitBelow(UINT32_MAX, [&](uint32_t record) {
    ascending = ascending && (count == 0 || record > previous) && record < records;
    previous = record;
    ++count;
  });
  return ascending && count == size && (size == 0 || previous == last);
}

// Whether the stored order of the words is theirs: each word once, in the
// order of their bytes, as a mapped index's lookup takes it to be.
bool InByteOrder(MappedWordIndex& from) {
  std::vector<bool> seen(from.words());
  std::string previous;
  for (uint32_t rank = 0; rank < from.words() && !from.damaged(); ++rank) {
    const uint32_t id = from.WordAtRank(rank);
    if (id >= from.words() || seen[id]) return false;
    seen[id] = true;
    std::string word = from.Word(id);
    if (rank > 0 && !(previous < word)) return false;
    previous = std::move(word);
  }
  return !from.damaged();
}

}  // namespace

void WordIndex::Map(std::unique_ptr<MappedWordIndex> mapped) {
  Clear();
  mapped_ = std::move(mapped);
  built_ = mapped_ != nullptr;
}

bool WordIndex::CopyIntoMemory() {
  if (!mapped_) return built_;
  MappedWordIndex& from = *mapped_;
  const uint32_t wordCount = from.words();
  const uint32_t recordCount = from.records();
  std::string arena;
  std::vector<uint32_t> ends(wordCount);
  std::vector<PostingList> postings(wordCount);
  std::vector<uint8_t> slots(wordCount);
  bool whole = InByteOrder(from);
  for (uint32_t id = 0; id < wordCount && whole; ++id) {
    arena += from.Word(id);
    ends[id] = static_cast<uint32_t>(arena.size());
    const PostingList::Bytes bytes = from.ListBytes(id);
    const uint32_t size = from.ListSize(id);
    const uint32_t last = size > 0 ? from.ListLast(id) : 0;
    whole = postings[id].Restore(bytes.data, bytes.size, size, last) &&
            ListIsWhole(postings[id], size, last, recordCount);
    slots[id] = from.FrequentSlot(id);
    whole = whole && !from.damaged();
  }
  std::vector<uint32_t> starts(recordCount);
  std::vector<uint16_t> counts(recordCount);
  std::vector<uint32_t> masks(recordCount);
  for (uint32_t record = 0; record < recordCount && whole; ++record) {
    starts[record] = from.RecordStart(record);
    counts[record] = from.WordCount(record);
    masks[record] = from.FrequentMask(record);
    whole = !from.damaged();
  }
  mapped_.reset();
  WordDictionary dictionary;
  if (!whole || !dictionary.Restore(std::move(arena), std::move(ends))) {
    Clear();
    return false;
  }
  words_ = std::move(dictionary);
  postings_ = std::move(postings);
  recordStarts_ = std::move(starts);
  recordWordCounts_ = std::move(counts);
  frequentMasks_ = std::move(masks);
  frequentSlots_ = std::move(slots);
  return true;
}
