#include "interchange/import_tab_delimited.h"

#include <memory>
#include <string>

#include "engine/tm_format.h"
#include "interchange/import_outcomes.h"
#include "interchange/line_reader.h"

namespace {

// The first four fields of a line. Runs of TABs count as one separator and
// leading TABs are skipped, so an empty field is lost and the fields behind
// it move left; that is how files written for this format have always been
// read. The line ends at a NUL, and other control bytes but TAB become "?".
struct LineFields {
  std::string fields[4];

  explicit LineFields(std::string line) {
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '?';
    }
    size_t p = 0;
    for (std::string& field : fields) {
      p = line.find_first_not_of('\t', p);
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

}  // namespace

ImportReport ImportTabDelimited(TmEngine& store, const std::string& fileName,
                                const ProgressCallback& progress) {
  ImportReport report;
  std::unique_ptr<SequentialFile> file;
  if (!OpenImportFile(store, fileName, report, &file)) return report;

  LineReader reader(file.get());
  ImportCounts& counts = report.counts;
  std::string line;
  bool tooLong = false;
  // A UTF-8 file may begin with a byte order mark, which is no part of the
  // first source. A windows-1252 TM takes the bytes as they always were.
  bool firstLine = IsUtf8EncodingName(store.EncodingName());
  while (reader.Next(line, tooLong)) {
    if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    firstLine = false;
    ++counts.read;
    if (tooLong) {
      ++counts.failed;
    } else {
      const LineFields entry(line);
      const AddOutcome outcome = store.AddEntry(
          entry.source().c_str(), entry.target().c_str(), entry.type().c_str(),
          entry.id().c_str(), -1, -1, -1, -1);
      if (!CountOutcome(store, outcome, counts)) {
        report.result = ImportResult::kTmFailed;
        break;
      }
    }
    if (progress && counts.read % TmEngine::kProgressInterval == 0) {
      progress(counts.read);
    }
  }
  if (report.result == ImportResult::kDone && !reader.status().ok()) {
    report.result = ImportResult::kReadFailed;
    report.status = reader.status();
  }
  return FinishImport(store, report);
}
