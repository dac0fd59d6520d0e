/*
 * Reads a stored word index in place from a mapped file. Open reads the 24-byte head, works out
 * where each part of the image starts, and checks the table of page checksums against its own
 * closing checksum. From then on every read goes through Checked, which verifies each page on
 * first touch and remembers it in a bit per page. Each accessor bounds its id and the value it
 * reads, and any failure sets damaged_, after which Checked returns null and answers are empty or
 * zero.
 */
#include "engine/mapped_word_index.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_order.h"
#include "engine/hash.h"

// Starts from a constant mixed with the length, folds in each whole 8-byte little-endian word with
// a multiply and a shift, and hashes the 0 to 7 bytes left over with Hasher.
uint64_t WordIndexChecksum(const uint8_t* bytes, size_t length) {
  uint64_t sum = 0x9E3779B97F4A7C15u ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    sum = (sum ^ DecodeU64(bytes + i)) * 0xBF58476D1CE4E5B9u;
    sum ^= sum >> 31;
  }
  return sum ^ Hasher().Add(bytes + i, length - i).Value64();
}

std::unique_ptr<MappedWordIndex> MappedWordIndex::Open(std::unique_ptr<MappedFile> file,
                                                       uint64_t imageStart, uint32_t records,
                                                       uint32_t keysSize) {
  std::unique_ptr<MappedWordIndex> index(new MappedWordIndex());
  MappedWordIndex& x = *index;
  const uint64_t size = file->size();
  // The image begins with four counts: 4 + 4 + 8 + 8 = 24 bytes.
  const uint64_t head = imageStart + 24;
  if (size < head) return nullptr;
  const uint8_t* image = file->data() + imageStart;
  x.words_ = DecodeU32(image);
  x.records_ = DecodeU32(image + 4);
  x.arenaSize_ = DecodeU64(image + 8);
  x.postingsSize_ = DecodeU64(image + 16);
  x.keysSize_ = keysSize;
  // The record count must be the one the caller expects.
  if (x.records_ != records || x.arenaSize_ > size || x.postingsSize_ > size) return nullptr;
  const uint64_t w = x.words_, r = x.records_;
  // Every part follows the one before; none can overflow, as each is
  // bounded by the file's size before the next is added.
  x.arena_ = head;
  x.ends_ = x.arena_ + x.arenaSize_;
  x.order_ = x.ends_ + 4 * w;
  x.sizes_ = x.order_ + 4 * w;
  x.lasts_ = x.sizes_ + 4 * w;
  x.listStarts_ = x.lasts_ + 4 * w;
  x.postings_ = x.listStarts_ + 8 * (w + 1);
  x.starts_ = x.postings_ + x.postingsSize_;
  x.counts_ = x.starts_ + 4 * r;
  x.masks_ = x.counts_ + 2 * r;
  x.slots_ = x.masks_ + 4 * r;
  x.pageSums_ = x.slots_ + w;
  // The pages cover the file from byte 0 up to the checksum table, the last one partial; the table
  // holds one u64 per page plus one over the table itself, and must reach exactly to the file's
  // end. With pageSums_ at 10000: 3 pages, a 32-byte table, a file of 10032 bytes.
  const uint64_t pages = (x.pageSums_ + kPageSize - 1) / kPageSize;
  if (x.pageSums_ > size || (size - x.pageSums_) / 8 != pages + 1 ||
      (size - x.pageSums_) % 8 != 0) {
    return nullptr;
  }
  const uint8_t* sums = file->data() + x.pageSums_;
  if (DecodeU64(sums + 8 * pages) != WordIndexChecksum(sums, 8 * pages)) return nullptr;
  // A bit per page in 64-bit words: 3 pages need one word.
  x.checkedPages_.assign((pages + 63) / 64, 0);
  x.file_ = std::move(file);
  // The counts just read lie on the first page.
  if (!x.CheckPage(imageStart / kPageSize) || !x.CheckPage((head - 1) / kPageSize)) {
    return nullptr;
  }
  return index;
}

bool MappedWordIndex::CheckPage(uint64_t page) {
  uint64_t& bits = checkedPages_[page / 64];
  const uint64_t bit = uint64_t{1} << (page % 64);
  if (bits & bit) return true;
  const uint64_t start = page * kPageSize;
  // The last page stops at the checksum table: with pageSums_ at 10000, page 2 covers bytes 8192
  // to 10000, 1808 of them.
  const uint64_t length = std::min<uint64_t>(kPageSize, pageSums_ - start);
  if (DecodeU64(file_->data() + pageSums_ + 8 * page) !=
      WordIndexChecksum(file_->data() + start, static_cast<size_t>(length))) {
    return false;
  }
  bits |= bit;
  return true;
}

const uint8_t* MappedWordIndex::Checked(uint64_t offset, uint64_t length) {
  // The range must end within the pages, tested as length against the room left so the sum cannot
  // overflow; once damaged, nothing is handed out again.
  if (damaged_ || offset > pageSums_ || length > pageSums_ - offset) return Damaged(nullptr);
  if (length > 0) {
    // Every page the range touches is checked; an empty range touches none.
    for (uint64_t page = offset / kPageSize; page <= (offset + length - 1) / kPageSize;
         ++page) {
      if (!CheckPage(page)) return Damaged(nullptr);
    }
  }
  return file_->data() + offset;
}

uint32_t MappedWordIndex::U32(uint64_t offset) {
  const uint8_t* bytes = Checked(offset, 4);
  return bytes ? DecodeU32(bytes) : 0;
}

uint64_t MappedWordIndex::U64(uint64_t offset) {
  const uint8_t* bytes = Checked(offset, 8);
  return bytes ? DecodeU64(bytes) : 0;
}

std::string MappedWordIndex::Word(uint32_t id) {
  if (id >= words_) return Damaged(std::string());
  // Each word ends where the next begins, so word 0 starts at 0 and word id at the end of id - 1.
  const uint32_t start = id == 0 ? 0 : U32(ends_ + 4 * (id - 1));
  const uint32_t end = U32(ends_ + 4 * id);
  if (start > end || end > arenaSize_) return Damaged(std::string());
  const uint8_t* bytes = Checked(arena_ + start, end - start);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), end - start) : std::string();
}

uint32_t MappedWordIndex::WordAtRank(uint32_t rank) {
  if (rank >= words_) return Damaged(kNone);
  const uint32_t id = U32(order_ + 4 * static_cast<uint64_t>(rank));
  return id < words_ ? id : Damaged(kNone);
}

uint32_t MappedWordIndex::Find(const KeyWord& word) {
  // The words' numbers in the order of their bytes: a binary search reads
  // about twenty of them and their words.
  const std::string wanted(reinterpret_cast<const char*>(word.bytes), word.length);
  uint32_t low = 0, high = words_;
  // Once a read marks the index damaged, the search stops with kNone instead of steering by zeros.
  while (low < high && !damaged_) {
    const uint32_t middle = low + (high - low) / 2;
    const uint32_t id = WordAtRank(middle);
    const int order = Word(id).compare(wanted);
    if (order == 0) return id;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return kNone;
}

uint32_t MappedWordIndex::ListSize(uint32_t id) {
  if (id >= words_) return Damaged(0u);
  const uint32_t size = U32(sizes_ + 4 * static_cast<uint64_t>(id));
  return size <= records_ ? size : Damaged(0u);
}

uint32_t MappedWordIndex::ListLast(uint32_t id) {
  if (id >= words_) return Damaged(0u);
  const uint32_t last = U32(lasts_ + 4 * static_cast<uint64_t>(id));
  return last < records_ ? last : Damaged(0u);
}

PostingList::Bytes MappedWordIndex::ListBytes(uint32_t id) {
  if (id >= words_) return Damaged(PostingList::Bytes{});
  const uint64_t start = U64(listStarts_ + 8 * static_cast<uint64_t>(id));
  // The table has words + 1 entries, so a list ends where the next one starts.
  const uint64_t end = U64(listStarts_ + 8 * (static_cast<uint64_t>(id) + 1));
  if (start > end || end > postingsSize_) return Damaged(PostingList::Bytes{});
  const uint8_t* bytes = Checked(postings_ + start, end - start);
  // A list must end where a gap ends, or a cursor would read past it.
  if (bytes == nullptr || (end > start && (bytes[end - start - 1] & 0x80) != 0)) {
    return Damaged(PostingList::Bytes{});
  }
  return PostingList::Bytes{bytes, static_cast<size_t>(end - start)};
}

uint8_t MappedWordIndex::FrequentSlot(uint32_t id) {
  if (id >= words_) return Damaged(kNoSlot);
  const uint8_t* slot = Checked(slots_ + id, 1);
  if (slot == nullptr) return kNoSlot;
  // Only kNoSlot or 0 to 31, one per bit of the 32-bit FrequentMask, is accepted.
  return *slot == kNoSlot || *slot < 32 ? *slot : Damaged(kNoSlot);
}

uint32_t MappedWordIndex::RecordStart(uint32_t record) {
  if (record >= records_) return Damaged(0u);
  const uint32_t start = U32(starts_ + 4 * static_cast<uint64_t>(record));
  // A start at or past the KeyIndex's size cannot begin a record.
  return start < keysSize_ ? start : Damaged(0u);
}

uint16_t MappedWordIndex::WordCount(uint32_t record) {
  if (record >= records_) return Damaged(uint16_t{0});
  const uint8_t* bytes = Checked(counts_ + 2 * static_cast<uint64_t>(record), 2);
  return bytes ? DecodeU16(bytes) : 0;
}

uint32_t MappedWordIndex::FrequentMask(uint32_t record) {
  if (record >= records_) return Damaged(0u);
  return U32(masks_ + 4 * static_cast<uint64_t>(record));
}
