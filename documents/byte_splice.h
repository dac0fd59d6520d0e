// ByteSplice: a document changed by splicing new bytes in at given places,
// so that every byte not spliced over stays as it was.

#ifndef TARVENNA_DOCUMENTS_BYTE_SPLICE_H_
#define TARVENNA_DOCUMENTS_BYTE_SPLICE_H_

#include <cstdint>
#include <string>
#include <vector>

class ByteSplice {
 public:
  // Replaces the `length` bytes at `offset` of the original by `bytes`
  // (length 0: inserts them there). Splices must not overlap; insertions
  // at one place come out in the order they were made.
  void Replace(uint64_t offset, uint64_t length, std::string bytes);
  void Insert(uint64_t offset, std::string bytes) { Replace(offset, 0, std::move(bytes)); }

  bool empty() const { return splices_.empty(); }

  // The original with every splice made.
  std::string Apply(const std::string& original) const;

 private:
  struct Splice {
    uint64_t offset;
    uint64_t length;
    std::string bytes;
    size_t order;
  };
  std::vector<Splice> splices_;
};

#endif  // TARVENNA_DOCUMENTS_BYTE_SPLICE_H_
