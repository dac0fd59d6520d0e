#include "interchange/line_reader.h"

#include <cstdint>
#include <cstring>

LineReader::LineReader(SequentialFile* file) : file_(file), buffer_(1 << 16) {}

bool LineReader::Refill() {
  position_ = 0;
  end_ = 0;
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
    if (position_ == end_ && !Refill()) return any && status_.ok();
    any = true;
    const char* start = buffer_.data() + position_;
    const void* lf = std::memchr(start, '\n', end_ - position_);
    const size_t length =
        lf ? static_cast<size_t>(static_cast<const char*>(lf) - start)
           : end_ - position_;
    if (!tooLong) {
      line.append(start, length);
      if (line.size() > kMaxLineLength) {
        tooLong = true;
        line.clear();
        line.shrink_to_fit();
      }
    }
    position_ += length;
    if (lf == nullptr) continue;
    ++position_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
}
