/*
 * Runs one TM query per input line and writes each hit as a tab-separated line keyed by the input
 * line's number, counted from 1. LineReader splits the input, and QueryText turns each line into
 * the TM's encoding or into a reason for refusing it. TranslationMemory::Query and Get supply the
 * hits and their entries, and HitColumns formats them. A refused line is reported on the error
 * stream and the run goes on, but a failed write to the output ends it at once. StandardInput lets
 * stdin serve as the SequentialFile the reader pulls from.
 */
#include "tools/batch_query.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "interchange/line_reader.h"
#include "engine/tm_text_encoding.h"
#include "engine/utf8.h"
#include "res/failure_texts.h"
#include "tools/cli_texts.h"
#include "tools/hit_columns.h"

namespace {

// Turns the output stream's error flag into a status. The failing write may leave errno at 0, so
// EIO is reported then. RunBatchQuery clears errno before its loop, so an errno value from before
// the run cannot name the failure.
Status OutputStatus(std::FILE* output) {
  if (!std::ferror(output)) return Status::Ok();
  const int error = errno != 0 ? errno : EIO;
  return Status::Error(Status::Code::kIoError, std::strerror(error));
}

// The text of one input line in the TM's encoding, or why it cannot be
// queried.
bool QueryText(const TmTextEncoding& encoding, const std::string& line,
               bool tooLong, std::string* text, std::string* why) {
  // Length is checked before content, so an over-long line is refused for its size whatever its
  // bytes are. The message gives the limit in whole MiB: 16 * 1024 * 1024 / (1024 * 1024) = 16.
  if (tooLong) {
    *why = cli_text::Formatted(cli_text::kLineTooLong,
                               {std::to_string(kMaxQueryLine / (1024 * 1024))});
    return false;
  }
  if (!IsValidUtf8(line)) {
    *why = cli_text::Formatted(cli_text::kLineNotUtf8, {MalformedUtf8Bytes(line)});
    return false;
  }
  std::string lacking;
  // `lacking` collects what the encoding cannot hold, for the refusal message; only on success
  // does `text` hold the converted line.
  if (encoding.FromUtf8(line, text, &lacking)) return true;
  *why = UnrepresentableText(encoding.name(), lacking);
  return false;
}

}  // namespace

Status StandardInput::Read(size_t length, uint8_t* out, size_t* read) {
  *read = std::fread(out, 1, length, stdin);
  // A short or zero read without the error flag is end of input and returns Ok with the count.
  // Only a read that got nothing and set the flag fails.
  if (*read == 0 && std::ferror(stdin)) {
    return Status::Error(Status::Code::kIoError, std::strerror(errno));
  }
  return Status::Ok();
}

BatchQueryResult RunBatchQuery(TranslationMemory& tm, SequentialFile& input,
                               std::FILE* output, std::FILE* errors,
                               const BatchQueryOptions& options) {
  BatchQueryResult result;
  const TmTextEncoding encoding(tm.Info().encoding);
  QueryOptions query;
  query.threshold = options.threshold;
  query.concordance = options.concordance;
  // Threshold and concordance pass straight into every query; bestOnly caps each line's hits at
  // one.
  if (options.bestOnly) query.maxHits = 1;
  HitColumnOptions columns;
  columns.concordance = options.concordance;
  columns.diff = options.diff;
  columns.adapt = options.adapt;
  LineReader::Options lines;
  lines.maxLineLength = kMaxQueryLine;
  // A CR alone also ends a line, so LF, CR LF and bare-CR input number their lines alike.
  lines.crEndsLine = true;
  LineReader reader(&input, lines);
  std::string line, text, why;
  bool tooLong = false;
  TmEntry entry;
  errno = 0;
  while (reader.Next(line, tooLong)) {
    // The line is counted before it is checked, so refused lines keep their numbers: the third
    // input line prints 3 even if the second was refused.
    ++result.lines;
    if (!QueryText(encoding, line, tooLong, &text, &why)) {
      ++result.refused;
      std::fprintf(errors, "%lld: %s\n", static_cast<long long>(result.lines),
                   why.c_str());
      continue;
    }
    const std::vector<TmHit> hits = tm.Query(text, query);
    // Every hit, one of 0 % too; one whose entry cannot be read is skipped.
    for (size_t i = 0; i < hits.size(); ++i) {
      if (!tm.Get(hits[i].id, &entry)) continue;
      std::fprintf(output, "%lld\t%d\t%s\n", static_cast<long long>(result.lines),
                   hits[i].percent, HitColumns(encoding, text, entry, columns).c_str());
    }
    // A reader that went away, or a full disk, ends the run: nobody would
    // see the rest.
    result.output = OutputStatus(output);
    if (!result.output.ok()) return result;
  }
  // Reached only when the reader stops. Its status tells end of input from a read failure and is
  // kept apart from the output status.
  result.status = reader.status();
  return result;
}
