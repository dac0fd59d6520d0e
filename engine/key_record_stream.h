// KeyRecordStream: the records of a KeyIndex from start to end, read through
// a buffer of bounded size, for a walk over an index too large to hold in
// memory (880 MB at ten million entries).
//
// The bytes come from `read` a slice at a time. A record that straddles two
// slices is carried over to the next; one longer than the buffer grows it
// to fit. As a loaded KeyIndex ends at its last complete record, the stream
// ends without a failure where the bytes left hold no complete record.
//
// A record handed out by Next points into the buffer: it is good until the
// next call. Its `start` and `end` are positions in the whole index.

#ifndef TARVENNA_ENGINE_KEY_RECORD_STREAM_H_
#define TARVENNA_ENGINE_KEY_RECORD_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/key_record.h"
#include "engine/status.h"

class KeyRecordStream {
 public:
  // Reads up to `length` bytes of the index from `at`; `*read` fewer only
  // at its end.
  using Reader = std::function<Status(uint64_t at, size_t length, uint8_t* out, size_t* read)>;
  static constexpr size_t kDefaultBufferBytes = size_t{1} << 20;

  KeyRecordStream(Reader read, uint32_t size, size_t bufferBytes = kDefaultBufferBytes);

  // Moves to the next complete record. False at the end (status() ok) or
  // when a read failed.
  bool Next(KeyRecord* record);

  // Bytes of the index read from `read` so far.
  uint64_t bytesRead() const { return fetched_; }
  const Status& status() const { return status_; }

 private:
  // Keeps the bytes not yet handed out and reads behind them; false when
  // nothing more could be read.
  bool Refill();

  Reader read_;
  uint32_t size_;
  std::vector<uint8_t> buffer_;
  uint32_t bufferStart_ = 0;  // the index position of buffer_[0]
  uint32_t used_ = 0;         // bytes of buffer_ that hold index bytes
  uint32_t next_ = 0;         // where in buffer_ the next record starts
  uint64_t fetched_ = 0;
  Status status_;
};

#endif  // TARVENNA_ENGINE_KEY_RECORD_STREAM_H_
