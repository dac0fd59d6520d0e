// Batch queries: many texts, one a line, against one open TM, each line's
// hits written as tab-separated lines that say which input line they
// answer. For scripts and for pre-translating a whole file.

#ifndef TARVENNA_TOOLS_BATCH_QUERY_H_
#define TARVENNA_TOOLS_BATCH_QUERY_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/env.h"
#include "engine/translation_memory.h"

struct BatchQueryOptions {
  int32_t threshold = 75;
  bool concordance = false;
  bool bestOnly = false;  // only the best hit of each line
  bool diff = false;      // as HitColumnOptions says
  bool adapt = false;
};

struct BatchQueryResult {
  int64_t lines = 0;
  int64_t refused = 0;  // lines not queried (each said on `errors`)
  Status status;        // of reading the input
  Status output;        // of writing the hits: a full disk, a reader gone
};

// Reads UTF-8 texts from `input`, one a line (LF, CR LF or CR alone),
// queries `tm` with each and writes to `output`, for each hit:
//   LINE<TAB>PERCENT<TAB>SOURCE<TAB>TARGET
// LINE counts the input's lines from 1; a line without hits writes nothing.
// SOURCE<TAB>TARGET are HitColumns, with what `diff` and `adapt` add. A line that is not UTF-8, holds
// what the TM's encoding cannot, or is longer than kMaxQueryLine is not
// queried, and said so on `errors`. Stops at the first output that cannot
// be written.
BatchQueryResult RunBatchQuery(TranslationMemory& tm, SequentialFile& input,
                               std::FILE* output, std::FILE* errors,
                               const BatchQueryOptions& options);

// Far longer than any text a query can find; a longer line is refused
// rather than held.
constexpr size_t kMaxQueryLine = 16 * 1024 * 1024;

// Standard input as a file read through.
class StandardInput : public SequentialFile {
 public:
  Status Read(size_t length, uint8_t* out, size_t* read) override;
};

#endif  // TARVENNA_TOOLS_BATCH_QUERY_H_
