#include "tools/batch_query.h"

#include <cerrno>
#include <cstring>

#include "interchange/line_reader.h"
#include "interchange/tm_text_encoding.h"
#include "res/failure_texts.h"

namespace {

// A TM text as one field of a tab-separated line.
std::string Field(const std::string& utf8) {
  std::string field;
  field.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\': field += "\\\\"; break;
      case '\t': field += "\\t"; break;
      case '\r': field += "\\r"; break;
      case '\n': field += "\\n"; break;
      default: field += c;
    }
  }
  return field;
}

}  // namespace

Status StandardInput::Read(size_t length, uint8_t* out, size_t* read) {
  *read = std::fread(out, 1, length, stdin);
  if (*read == 0 && std::ferror(stdin)) {
    return Status::Error(Status::Code::kIoError, std::strerror(errno));
  }
  return Status::Ok();
}

BatchQueryResult RunBatchQuery(TmStore& store, SequentialFile& input,
                               std::FILE* output, std::FILE* errors,
                               const BatchQueryOptions& options) {
  BatchQueryResult result;
  const TmTextEncoding encoding(store.EncodingName());
  store.SetThreshold(options.threshold);
  store.SetConcordance(options.concordance);
  LineReader reader(&input);
  std::string line, text, lacking;
  bool tooLong = false;
  TmEntry entry;
  int32_t offset = -1;
  while (reader.Next(line, tooLong)) {
    ++result.lines;
    if (!tooLong && !encoding.FromUtf8(line, &text, &lacking)) {
      ++result.refused;
      std::fprintf(errors, "%lld: %s\n", static_cast<long long>(result.lines),
                   UnrepresentableText(encoding.name(), lacking).c_str());
      continue;
    }
    if (tooLong) continue;  // longer than any stored source: nothing matches
    const int32_t hits = store.Query(text.c_str());
    const int32_t shown = options.bestOnly && hits > 0 ? 1 : hits;
    // Walked by the number of hits: a hit whose score truncates to 0 % is
    // still a hit, and an unreadable one is skipped.
    for (int32_t i = 0; i < shown; ++i) {
      const int32_t percent = i == 0 ? store.FirstResult(entry, &offset)
                                     : store.NextResult(entry, &offset);
      if (percent == 0 && !store.ReadEntry(entry, offset)) continue;
      std::fprintf(output, "%lld\t%d\t%s\t%s\n", static_cast<long long>(result.lines),
                   percent, Field(encoding.ToUtf8(entry.source)).c_str(),
                   Field(encoding.ToUtf8(entry.target)).c_str());
    }
  }
  result.status = reader.status();
  return result;
}
