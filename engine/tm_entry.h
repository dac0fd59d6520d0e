// TmEntry: one translation unit, and its entry record on disk.

#ifndef TARVENNA_ENGINE_TM_ENTRY_H_
#define TARVENNA_ENGINE_TM_ENTRY_H_

#include <cstdint>
#include <cstddef>
#include <string>

// The fields come in the order of the entry record. Texts are 8-bit bytes
// with no zero byte inside; -1 in x, y, cx and cy means "no position".
struct TmEntry {
  std::string source;
  std::string target;
  std::string type;
  std::string id;
  int32_t x = -1;
  int32_t y = -1;
  int32_t cx = -1;
  int32_t cy = -1;

  // Length of the entry record these fields make: 24 plus the four text
  // lengths, each taken modulo 65,536 as the record stores it.
  uint32_t RecordLength() const;

  // Appends the entry record to `record` and adds its length to
  // `position`. A text of 65,536 bytes or more keeps only its first (length
  // modulo 65,536) bytes, so the record stays self-consistent.
  void WriteEntry(std::string& record, uint32_t& position) const;

  // Reads an entry record from the `available` bytes at `bytes`. True when
  // a whole record was read. False otherwise, with *needed telling what
  // it takes: 0 when no record can be read there (a text longer than
  // kMaxTextLength), else how many bytes the record would need, which is
  // more than `available`. A text ends at its first zero byte, if it holds
  // one; the fields are not to be used after false.
  bool ReadFrom(const uint8_t* bytes, size_t available, size_t* needed);
};

bool operator==(const TmEntry& a, const TmEntry& b);
inline bool operator!=(const TmEntry& a, const TmEntry& b) { return !(a == b); }

#endif  // TARVENNA_ENGINE_TM_ENTRY_H_
