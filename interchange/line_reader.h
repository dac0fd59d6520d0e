// LineReader: the lines of a file, whatever their line ends, in bounded
// memory whatever their length.

#ifndef TARVENNA_INTERCHANGE_LINE_READER_H_
#define TARVENNA_INTERCHANGE_LINE_READER_H_

#include <string>
#include <vector>

#include "engine/env.h"

class LineReader {
 public:
  // Longer than any line that can make an entry (four texts of 5,120 bytes
  // and their TABs) with room to spare. A longer line is never held whole.
  static constexpr size_t kMaxLineLength = 64 * 1024;

  explicit LineReader(SequentialFile* file);

  // The next line, without its LF and without a CR right before that LF, so
  // that CR LF and LF files read alike on every platform. Every other byte
  // is kept (0x1A and NUL included). A last line without LF is a line too.
  // A line longer than kMaxLineLength comes back empty with `tooLong` set,
  // its bytes read through and dropped. False at the end of the file or on
  // a read error (status() tells which).
  bool Next(std::string& line, bool& tooLong);

  const Status& status() const { return status_; }

 private:
  bool Refill();

  SequentialFile* file_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  Status status_;
};

#endif  // TARVENNA_INTERCHANGE_LINE_READER_H_
