// DuplicateIndex: names the records that may hold a given source, target
// and type, so that adding an entry refuses one the TM holds already at the
// cost of a hash lookup, however many entries the TM has.
//
// Only an entry whose three texts are byte for byte the new ones is a
// duplicate, so each record is filed under a hash of exactly those bytes.
// Filing by key words instead would put entries that share their words but
// differ in their bytes ("Step 1 of 3", "Step 2 of 3": digits make no
// words) under one hash, and every add of such an entry would read and
// compare all of them. The texts of the entries already in the file are
// read once, in one pass over the file, when the first entry is added;
// entries added later are filed as they come.
//
// Open addressing with linear probing; a slot holds the 32-bit hash and the
// record's position in the KeyIndex. The table lives in memory only and is
// dropped when the TM is closed.

#ifndef TARVENNA_ENGINE_DUPLICATE_INDEX_H_
#define TARVENNA_ENGINE_DUPLICATE_INDEX_H_

#include <cstdint>
#include <string>
#include <vector>

class DuplicateIndex {
 public:
  // The bytes two entries must share to be duplicates.
  static std::string Texts(const std::string& source, const std::string& target,
                           const std::string& type);

  // Files the record at `recordStart`, whose texts are `texts`.
  void Add(const std::string& texts, uint32_t recordStart);

  // The records that may hold exactly `texts`, in no particular order; the
  // caller reads them to be sure.
  std::vector<uint32_t> Candidates(const std::string& texts) const;

  void Clear();
  size_t MemoryUsage() const { return slots_.capacity() * sizeof(Slot); }

 private:
  struct Slot {
    uint32_t hash;
    uint32_t recordStartPlusOne;  // 0 marks an empty slot
  };

  void Insert(uint32_t hash, uint32_t recordStart);
  void Grow();

  std::vector<Slot> slots_;  // size is 0 or a power of two
  uint32_t count_ = 0;
};

#endif  // TARVENNA_ENGINE_DUPLICATE_INDEX_H_
