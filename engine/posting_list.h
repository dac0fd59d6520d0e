// PostingList: the ascending numbers of the records that hold one word,
// stored as variable-length gaps (7 bits a byte, high bit set on all but
// the last byte of a gap). Frequent words have small gaps and take about a
// byte a record.

#ifndef TARVENNA_ENGINE_POSTING_LIST_H_
#define TARVENNA_ENGINE_POSTING_LIST_H_

#include <algorithm>
#include <cstdint>
#include <vector>

class PostingList {
 public:
  // A list's bytes wherever they are kept (a stored word index maps them).
  struct Bytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
  };

  // Adds `record`, which must be greater than every record added before;
  // a record equal to the last one is ignored, so a word repeated within a
  // record is listed once.
  void Append(uint32_t record) {
    if (size_ != 0 && record == last_) return;
    uint32_t gap = size_ == 0 ? record : record - last_;
    while (gap >= 0x80) {
      bytes_.push_back(static_cast<uint8_t>(gap | 0x80));
      gap >>= 7;
    }
    bytes_.push_back(static_cast<uint8_t>(gap));
    last_ = record;
    ++size_;
  }

  // Reads a list front to back, a stretch of records at a time.
  class Cursor {
   public:
    explicit Cursor(const PostingList& list) : Cursor(Bytes{list.bytes_.data(), list.bytes_.size()}) {}
    // Bytes that end where a gap ends.
    explicit Cursor(Bytes bytes) : p_(bytes.data), end_(bytes.data + bytes.size) { Advance(); }

    // Calls `visit(record)` for each record below `end` not yet visited,
    // in ascending order.
    template <typename Visit>
    void VisitBelow(uint32_t end, Visit visit) {
      while (has_ && record_ < end) {
        visit(record_);
        Advance();
      }
    }

   private:
    void Advance() {
      has_ = p_ < end_;
      if (!has_) return;
      uint32_t gap = 0;
      int shift = 0;
      // A gap has at most five bytes; the bits of any more (only a damaged
      // stored list has them) are dropped rather than shifted past 32.
      while (*p_ & 0x80) {
        if (shift < 32) gap |= static_cast<uint32_t>(*p_ & 0x7F) << shift;
        ++p_;
        shift += 7;
      }
      if (shift < 32) gap |= static_cast<uint32_t>(*p_) << shift;
      ++p_;
      record_ = first_ ? gap : record_ + gap;
      first_ = false;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    uint32_t record_ = 0;
    bool first_ = true;
    bool has_ = false;
  };

  uint32_t size() const { return size_; }
  size_t MemoryUsage() const { return sizeof(*this) + bytes_.capacity(); }

  // The list's parts as a stored word index keeps them, and the list made
  // again from them. False, leaving the list empty, for bytes that do not
  // end a gap where they end (whatever their checksum said, a cursor must
  // never read past them).
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint32_t last() const { return last_; }
  bool Restore(const uint8_t* bytes, size_t length, uint32_t size, uint32_t last) {
    bytes_.clear();
    last_ = size_ = 0;
    if ((length == 0) != (size == 0) || (length > 0 && (bytes[length - 1] & 0x80) != 0)) {
      return false;
    }
    bytes_.assign(bytes, bytes + length);
    size_ = size;
    last_ = last;
    return true;
  }

  // The records every one of `lists` holds, ascending: the shortest list
  // read whole, the others only to thin it.
  static void Intersect(std::vector<const PostingList*> lists, std::vector<uint32_t>* records) {
    records->clear();
    if (lists.empty()) return;
    std::sort(lists.begin(), lists.end(),
              [](const PostingList* a, const PostingList* b) { return a->size() < b->size(); });
    Cursor(*lists[0]).VisitBelow(UINT32_MAX, [&](uint32_t r) { records->push_back(r); });
    std::vector<uint32_t> kept;
    for (size_t i = 1; i < lists.size() && !records->empty(); ++i) {
      kept.clear();
      Cursor cursor(*lists[i]);
      auto wanted = records->begin();
      cursor.VisitBelow(records->back() + 1, [&](uint32_t r) {
        while (wanted != records->end() && *wanted < r) ++wanted;
        if (wanted != records->end() && *wanted == r) kept.push_back(r);
      });
      records->swap(kept);
    }
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t last_ = 0;
  uint32_t size_ = 0;
};

#endif  // TARVENNA_ENGINE_POSTING_LIST_H_
