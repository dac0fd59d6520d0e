/*
 * Splits a SequentialFile into lines through a 64 KiB buffer that Refill loads afresh whenever
 * Next has used it up. A line may span several refills, and the position and skipLf_ kept between
 * calls carry a CR LF pair across both a refill and a call boundary.
 */
#include "interchange/line_reader.h"

#include <cstdint>
#include <cstring>

LineReader::LineReader(SequentialFile* file, const Options& options)
    : file_(file), options_(options), buffer_(1 << 16) {}

bool LineReader::Refill() {
  position_ = 0;
  end_ = 0;
  // A failed read sticks: later calls read nothing more, and status() keeps the first error.
  if (!status_.ok()) return false;
  status_ = file_->Read(buffer_.size(), reinterpret_cast<uint8_t*>(buffer_.data()),
                        &end_);
  return status_.ok() && end_ > 0;
}

bool LineReader::Next(std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  bool any = false;
  for (;;) {
    // At the end, true only when bytes of a last line without LF were gathered and no read failed.
    if (position_ == end_ && !Refill()) return any && status_.ok();
    if (skipLf_) {
      skipLf_ = false;
      // The LF after a CR that ended the last line is dropped; if it was the buffer's final byte,
      // the loop refills first.
      if (buffer_[position_] == '\n' && ++position_ == end_) continue;
    }
    any = true;
    const char* start = buffer_.data() + position_;
    const size_t available = end_ - position_;
    // The line end, found with memchr for the common LF-only case.
    size_t length = available;
    if (options_.crEndsLine) {
      length = 0;
      while (length < available && start[length] != '\n' && start[length] != '\r') {
        ++length;
      }
    } else if (const void* lf = std::memchr(start, '\n', available)) {
      length = static_cast<size_t>(static_cast<const char*>(lf) - start);
    }
    if (!tooLong) {
      line.append(start, length);
      // Once too long, the rest of the line is scanned but not kept, so memory stays within
      // maxLineLength plus one buffer.
      if (line.size() > options_.maxLineLength) {
        tooLong = true;
        line.clear();
        line.shrink_to_fit();
      }
    }
    position_ += length;
    if (position_ == end_) continue;
    const char end = buffer_[position_++];
    if (end == '\r') {
      skipLf_ = true;
    } else if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    return true;
  }
}
