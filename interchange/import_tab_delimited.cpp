/*
 * Reads a text file line by line once its encoding is known and its bytes are decoded. It converts
 * each line into the TM's encoding, splits it into up to four fields, and adds one entry. Each
 * line's outcome goes into the report's counts under its line number. A TM failure or a cancelled
 * progress call stops the loop, and FinishImport then saves the TM or takes the import back.
 */
#include "interchange/import_tab_delimited.h"

#include <memory>
#include <string>

#include "engine/tm_format.h"
#include "interchange/import_outcomes.h"
#include "interchange/line_reader.h"
#include "engine/tm_text_encoding.h"
#include "engine/utf8.h"
#include "engine/windows1252.h"

namespace {

// The first four fields of a line. Runs of TABs count as one separator and
// leading TABs are skipped, so an empty field is lost and the fields behind
// it move left; that is how files written for this format have always been
// read. The line ends at a NUL, and other control bytes but TAB become "?".
struct LineFields {
  std::string fields[4];

  explicit LineFields(std::string line) {
    // The cut at the NUL comes before the control-byte scan, so the NUL and everything after it
    // are dropped rather than turned into "?".
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    for (char& c : line) {
      // For example, "a\x01b" becomes "a?b".
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '?';
    }
    size_t p = 0;
    // For example, "src\t\t\tid" gives source "src" and target "id", with the ID and type left
    // empty.
    for (std::string& field : fields) {
      p = line.find_first_not_of('\t', p);
      // A line with fewer than four fields leaves the remaining ones empty.
      if (p == std::string::npos) break;
      size_t end = line.find('\t', p);
      if (end == std::string::npos) end = line.size();
      field = line.substr(p, end - p);
      p = end;
    }
  }

  const std::string& source() const { return fields[0]; }
  const std::string& target() const { return fields[1]; }
  const std::string& id() const { return fields[2]; }
  const std::string& type() const { return fields[3]; }
};

// A line of the file in the TM's encoding.
class LineConverter {
 public:
  enum class Result { kConverted, kNotInFileEncoding, kUnrepresentable };

  LineConverter(TextFileEncoding file, const std::string& tmEncodingName)
      : windows1252File_(file == TextFileEncoding::kWindows1252),
        tmWindows1252_(IsWindows1252Name(tmEncodingName)),
        tmUtf8_(IsUtf8EncodingName(tmEncodingName)),
        tm_(tmEncodingName) {}

  Result Convert(const std::string& line, std::string* out) const {
    if (windows1252File_) {
      // A windows-1252 TM takes the bytes as they have always been taken.
      if (tmWindows1252_) {
        *out = line;
        return Result::kConverted;
      }
      // In a non-windows-1252 TM, a byte that windows-1252 leaves undefined makes the whole line
      // undecodable.
      for (char b : line) {
        if (Windows1252ToUnicode(static_cast<uint8_t>(b)) < 0) {
          return Result::kNotInFileEncoding;
        }
      }
      return FromUtf8(Windows1252ToUtf8(line), out);
    }
    // Every file encoding other than windows-1252 is expected as UTF-8 here.
    if (!IsValidUtf8(line)) return Result::kNotInFileEncoding;
    // Checked once: a UTF-8 TM takes it as it is.
    if (tmUtf8_) {
      *out = line;
      return Result::kConverted;
    }
    return FromUtf8(line, out);
  }

 private:
  Result FromUtf8(const std::string& utf8, std::string* out) const {
    std::string lacking;
    // The characters found lacking are discarded; only the failure itself is reported.
    return tm_.FromUtf8(utf8, out, &lacking) ? Result::kConverted
                                              : Result::kUnrepresentable;
  }

  bool windows1252File_;
  bool tmWindows1252_;
  bool tmUtf8_;
  TmTextEncoding tm_;
};

}  // namespace

ImportReport ImportTabDelimited(TranslationMemory& tm, const std::string& fileName,
                                const ProgressCallback& progress,
                                TextFileEncoding fileEncoding) {
  ImportReport report;
  std::unique_ptr<SequentialFile> raw;
  std::unique_ptr<ImportFileShare> share;
  // Passing &share always creates the share, so share is set for the progress call in the loop.
  if (!OpenImportFile(tm, fileName, report, &raw, &share)) return report;
  TextFileForm form;
  report.status = TellTextFileForm(tm.env(), fileName, fileEncoding, &form);
  if (!report.status.ok()) {
    report.result = ImportResult::kReadFailed;
    return report;
  }
  report.fileEncoding = TextFileEncodingName(form.encoding);
  // The decoded file reads from raw, which is the counting wrapper, so progress counts the file's
  // undecoded bytes.
  const std::unique_ptr<SequentialFile> file = DecodedTextFile(std::move(raw), form);
  const LineConverter converter(form.encoding, tm.Info().encoding);

  LineReader reader(file.get());
  ImportCounts& counts = report.counts;
  std::string line, converted;
  bool tooLong = false;
  while (reader.Next(line, tooLong)) {
    // Lines are numbered from 1 as they are read, whatever their outcome.
    const int64_t number = ++counts.read;
    LineConverter::Result result = LineConverter::Result::kConverted;
    // A line that is too long skips conversion, so result stays kConverted and only the general
    // failure count records it.
    if (!tooLong) result = converter.Convert(line, &converted);
    if (tooLong || result != LineConverter::Result::kConverted) {
      ++counts.failed;
      ImportCounts::Note(counts.failedAt, number);
      if (result == LineConverter::Result::kNotInFileEncoding) {
        ++counts.notInFileEncoding;
        ImportCounts::Note(counts.notInFileEncodingAt, number);
      } else if (result == LineConverter::Result::kUnrepresentable) {
        ++counts.unrepresentable;
        ImportCounts::Note(counts.unrepresentableAt, number);
      }
    } else {
      const LineFields fields(converted);
      TmEntry entry;
      entry.source = fields.source();
      entry.target = fields.target();
      entry.id = fields.id();
      entry.type = fields.type();
      const AddOutcome outcome = tm.Add(entry);
      if (!CountOutcome(tm, outcome, counts, number)) {
        report.result = ImportResult::kTmFailed;
        break;
      }
      // An empty outcome with a non-blank source, such as "42", counts both as empty and as having
      // no words.
      if (outcome == AddOutcome::kEmpty && !IsBlankText(entry.source)) {
        ++counts.noWords;
        ImportCounts::Note(counts.noWordsAt, number);
      }
    }
    // A false return from progress cancels the import, and FinishImport then rolls back everything
    // it added.
    if (progress && counts.read % kProgressInterval == 0 &&
        !progress(share->At(static_cast<int32_t>(counts.read)))) {
      report.result = ImportResult::kCancelled;
      break;
    }
  }
  // A read error is reported only when nothing else has already ended the import.
  if (report.result == ImportResult::kDone && !reader.status().ok()) {
    report.result = ImportResult::kReadFailed;
    report.status = reader.status();
  }
  return FinishImport(tm, report);
}
