// The engine's one hash: 64-bit FNV-1a. The in-memory tables (the word
// dictionary, the duplicate index) take it folded to 32 bits; the rollback
// journal keeps all 64 as its checksum and fingerprint. Small, fast on short
// keys, and the same on every platform, which a checksum stored in a file
// must be.

#ifndef TARVENNA_ENGINE_HASH_H_
#define TARVENNA_ENGINE_HASH_H_

#include <cstddef>
#include <cstdint>

class Hasher {
 public:
  Hasher& Add(const void* bytes, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
    return *this;
  }
  Hasher& AddByte(uint8_t byte) { return Add(&byte, 1); }

  uint64_t Value64() const { return hash_; }
  uint32_t Value32() const { return static_cast<uint32_t>(hash_ ^ (hash_ >> 32)); }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

inline uint32_t Hash32(const void* bytes, size_t length) {
  return Hasher().Add(bytes, length).Value32();
}

#endif  // TARVENNA_ENGINE_HASH_H_
