// MappedWordIndex: a stored word index (word_index_file.h) read in place,
// through a mapping of its file, so that a query reads the pages it needs
// and no more: a few pages of the dictionary to find its words, the lists
// of those words, and the facts of the records they name. Opening it costs
// the same for a TM of a thousand entries as for one of ten million.
//
// The file carries a checksum of each 4 KB page. A page is checked the
// first time anything on it is read; a page that fails (a damaged disk) or
// a value that breaks a bound marks the index damaged, and what it answers
// from then on is empty or zero, never past its bounds. Whoever queried
// through it then throws the answer away and builds the index again from
// the TM (WordIndex::damaged).
//
// The image (word_index_image.cpp), W words and R records:
//   u32 W, u32 R, u64 A arena bytes, u64 P posting bytes
//   the arena, A bytes: every word back to back
//   u32 end of each word in the arena
//   u32 each word's number, in the order of the words' bytes
//   u32 records holding each word; u32 the last of them
//   u64 start of each word's list in the postings, and one for their end
//   the postings, P bytes (posting_list.h)
//   u32 each record's KeyIndex start; u16 its word count; u32 its mask of
//   frequent words
//   u8 each word's frequent slot (0xFF: none)
// followed, in the file, by the page checksums.

#ifndef TARVENNA_ENGINE_MAPPED_WORD_INDEX_H_
#define TARVENNA_ENGINE_MAPPED_WORD_INDEX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/key_record.h"
#include "engine/posting_list.h"

class MappedWordIndex {
 public:
  static constexpr uint32_t kPageSize = 4096;
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint8_t kNoSlot = 0xFF;

  // The index whose image starts at `imageStart` in `file`, followed by the
  // page checksums to the file's end. Null when the image's counts and
  // sizes do not add up to the file, or do not describe `records` records
  // within a KeyIndex of `keysSize` bytes.
  static std::unique_ptr<MappedWordIndex> Open(std::unique_ptr<MappedFile> file,
                                               uint64_t imageStart, uint32_t records,
                                               uint32_t keysSize);

  uint32_t words() const { return words_; }
  uint32_t records() const { return records_; }
  bool damaged() const { return damaged_; }

  // The word's number, or kNone.
  uint32_t Find(const KeyWord& word);
  // The word's bytes.
  std::string Word(uint32_t id);
  // The number of the word `rank` places from the first in byte order.
  uint32_t WordAtRank(uint32_t rank);
  uint32_t ListSize(uint32_t id);
  uint32_t ListLast(uint32_t id);
  // The list's bytes, as PostingList stores them; empty for a damaged one.
  PostingList::Bytes ListBytes(uint32_t id);
  uint8_t FrequentSlot(uint32_t id);
  uint32_t RecordStart(uint32_t record);
  uint16_t WordCount(uint32_t record);
  uint32_t FrequentMask(uint32_t record);

 private:
  MappedWordIndex() = default;

  // The bytes [offset, offset + length) of the file once every page they
  // lie on passed its checksum; null, the index marked damaged, otherwise.
  const uint8_t* Checked(uint64_t offset, uint64_t length);
  bool CheckPage(uint64_t page);
  uint32_t U32(uint64_t offset);
  uint64_t U64(uint64_t offset);
  // Marks the index damaged; returns `value`, for `return Damaged(0)`.
  template <typename T>
  T Damaged(T value) {
    damaged_ = true;
    return value;
  }

  std::unique_ptr<MappedFile> file_;
  uint32_t words_ = 0;
  uint32_t records_ = 0;
  uint32_t keysSize_ = 0;
  uint64_t arenaSize_ = 0;
  uint64_t postingsSize_ = 0;
  // Where each part of the image starts in the file.
  uint64_t arena_ = 0, ends_ = 0, order_ = 0, sizes_ = 0, lasts_ = 0, listStarts_ = 0,
           postings_ = 0, starts_ = 0, counts_ = 0, masks_ = 0, slots_ = 0, pageSums_ = 0;
  std::vector<uint64_t> checkedPages_;  // a bit per page
  bool damaged_ = false;
};

// The checksum of a page of a stored word index, or of any run of bytes:
// eight bytes at a time as little-endian words, the same on every platform.
uint64_t WordIndexChecksum(const uint8_t* bytes, size_t length);

#endif  // TARVENNA_ENGINE_MAPPED_WORD_INDEX_H_
