// WordIndex's image: the index as a block of little-endian bytes, as a
// stored word index keeps it.
//
//   u32 words, u32 records
//   u32 arena bytes, the arena; u32 end of each word
//   per word: u32 records, u32 last record, u32 bytes, the list's bytes
//   per record: u32 KeyIndex start; then per record u16 word count;
//   then per record u32 mask of frequent words
//   per word: u8 frequent slot (0xFF: none)
//
// Loading checks every count and bound, so that no image, however made,
// can send a query past what it holds; that it is the index of the TM at
// hand is for its file's stamp to tell.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/byte_order.h"
#include "engine/word_index.h"

namespace {

// Reads an image front to back; once anything was missing, everything
// after reads as missing too.
class ImageReader {
 public:
  ImageReader(const uint8_t* image, size_t length) : p_(image), end_(image + length) {}

  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && p_ == end_; }

  const uint8_t* Take(size_t length) {
    if (!ok_ || static_cast<size_t>(end_ - p_) < length) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* taken = p_;
    p_ += length;
    return taken;
  }
  uint32_t U32() {
    const uint8_t* bytes = Take(4);
    return bytes ? DecodeU32(bytes) : 0;
  }
  // A count of items of `itemSize` bytes each, which must all be there.
  uint32_t Count(size_t itemSize) {
    const uint32_t count = U32();
    if (ok_ && static_cast<uint64_t>(count) * itemSize > static_cast<uint64_t>(end_ - p_)) {
      ok_ = false;
    }
    return ok_ ? count : 0;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

}  // namespace

void WordIndex::AppendImage(std::string* out) const {
  const std::string& arena = words_.arena();
  AppendU32(out, words_.size());
  AppendU32(out, static_cast<uint32_t>(recordStarts_.size()));
  AppendU32(out, static_cast<uint32_t>(arena.size()));
  out->append(arena);
  for (uint32_t end : words_.ends()) AppendU32(out, end);
  for (const PostingList& list : postings_) {
    AppendU32(out, list.size());
    AppendU32(out, list.last());
    AppendU32(out, static_cast<uint32_t>(list.bytes().size()));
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

bool WordIndex::LoadImage(const uint8_t* image, size_t length, uint32_t records,
                          uint32_t keysSize) {
  Clear();
  ImageReader in(image, length);
  const uint32_t wordCount = in.U32();
  const uint32_t recordCount = in.U32();
  const uint32_t arenaSize = in.Count(1);
  const uint8_t* arena = in.Take(arenaSize);
  std::vector<uint32_t> ends;
  ends.reserve(in.ok() ? std::min<uint64_t>(wordCount, length / 4) : 0);
  for (uint32_t i = 0; i < wordCount && in.ok(); ++i) ends.push_back(in.U32());
  if (!in.ok() || recordCount != records ||
      !words_.Restore(std::string(reinterpret_cast<const char*>(arena), arenaSize),
                      std::move(ends))) {
    Clear();
    return false;
  }
  postings_.resize(wordCount);
  for (PostingList& list : postings_) {
    const uint32_t size = in.U32();
    const uint32_t last = in.U32();
    const uint32_t bytes = in.Count(1);
    const uint8_t* listBytes = in.Take(bytes);
    if (!in.ok() || size > recordCount || (size > 0 && last >= recordCount) ||
        !list.Restore(listBytes, bytes, size, last)) {
      Clear();
      return false;
    }
  }
  recordStarts_.reserve(recordCount);
  for (uint32_t i = 0; i < recordCount && in.ok(); ++i) {
    const uint32_t start = in.U32();
    // Records start one after another within the KeyIndex.
    if (start >= keysSize || (!recordStarts_.empty() && start <= recordStarts_.back())) {
      Clear();
      return false;
    }
    recordStarts_.push_back(start);
  }
  const uint8_t* counts = in.Take(static_cast<size_t>(recordCount) * 2);
  const uint8_t* masks = in.Take(static_cast<size_t>(recordCount) * 4);
  const uint8_t* slots = in.Take(wordCount);
  if (!in.AtEnd()) {
    Clear();
    return false;
  }
  recordWordCounts_.resize(recordCount);
  frequentMasks_.resize(recordCount);
  for (uint32_t i = 0; i < recordCount; ++i) {
    recordWordCounts_[i] = DecodeU16(counts + 2 * i);
    frequentMasks_[i] = DecodeU32(masks + 4 * i);
  }
  frequentSlots_.assign(slots, slots + wordCount);
  for (uint8_t slot : frequentSlots_) {
    if (slot != kNoSlot && slot >= kFrequentWords) {
      Clear();
      return false;
    }
  }
  built_ = true;
  return true;
}
