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

  struct Options {
    // A longer line comes back empty, marked too long.
    size_t maxLineLength = kMaxLineLength;
    // A CR on its own ends a line too (files from old Macs and some
    // spreadsheets); otherwise it is kept as part of the line.
    bool crEndsLine = false;
  };

  explicit LineReader(SequentialFile* file) : LineReader(file, Options()) {}
  LineReader(SequentialFile* file, const Options& options);

  // The next line, without its LF and without a CR right before that LF, so
  // that CR LF and LF files read alike on every platform. Every other byte
  // is kept (0x1A and NUL included). A last line without LF is a line too.
  // A line longer than the maximum comes back empty with `tooLong` set,
  // its bytes read through and dropped. False at the end of the file or on
  // a read error (status() tells which).
  bool Next(std::string& line, bool& tooLong);

  const Status& status() const { return status_; }

 private:
  bool Refill();
  bool NextByte(char* c);

  SequentialFile* file_;
  Options options_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  bool skipLf_ = false;  // the last line ended at a CR: an LF now is its end
  Status status_;
};

#endif  // TARVENNA_INTERCHANGE_LINE_READER_H_
