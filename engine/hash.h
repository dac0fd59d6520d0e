// The engine's hashes. Hasher, 64-bit FNV-1a, is the one stored in files:
// the rollback journal keeps it as its checksum and fingerprint, and it is
// the same on every platform, which a checksum stored in a file must be.
// TableHash32 is for the in-memory tables (the word dictionary, the
// duplicate index), which store nothing: the standard library's hash, which
// reads eight bytes at a time where FNV-1a reads one, folded to 32 bits.

#ifndef TARVENNA_ENGINE_HASH_H_
#define TARVENNA_ENGINE_HASH_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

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

inline uint32_t TableHash32(const void* bytes, size_t length) {
  const uint64_t hash =
      std::hash<std::string_view>()(std::string_view(static_cast<const char*>(bytes), length));
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

#endif  // TARVENNA_ENGINE_HASH_H_
