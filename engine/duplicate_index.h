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

#include <cstddef>
#include <cstdint>
#include <vector>

class DuplicateIndex {
 public:
  // The hash two entries must share to be duplicates: of their source,
  // target and type, each as its bytes up to its first NUL (where a stored
  // text ends).
  static uint32_t TextsHash(const char* source, const char* target,
                            const char* type);

  // Makes room for `count` records at once, so that filing them never
  // moves the table.
  void Reserve(uint32_t count);

  // Files the record at `recordStart`, whose texts hash to `hash`.
  void Add(uint32_t hash, uint32_t recordStart);

  // The records whose texts may hash to `hash`, in no particular order, put
  // into `records`; the caller reads them to be sure.
  void Candidates(uint32_t hash, std::vector<uint32_t>& records) const;

  void Clear();
  size_t MemoryUsage() const { return slots_.capacity() * sizeof(Slot); }

 private:
  struct Slot {
    uint32_t hash;
    uint32_t recordStartPlusOne;  // 0 marks an empty slot
  };

  void Grow();

  std::vector<Slot> slots_;  // size is 0 or a power of two
  uint32_t count_ = 0;
};

#endif  // TARVENNA_ENGINE_DUPLICATE_INDEX_H_
