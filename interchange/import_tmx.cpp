#include "interchange/import_tmx.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "interchange/document_kind.h"
#include "interchange/import_outcomes.h"
#include "interchange/import_tab_delimited.h"
#include "interchange/language_tag.h"
#include "engine/tm_text_encoding.h"
#include "interchange/tmx_date.h"
#include "interchange/tmx_reader.h"

namespace {

// The properties this program writes: as TMX 1.1 names them, and as TMX
// 1.4b's rule for user-defined properties does.
const char* const kTypeProperties[] = {"type", "x-tarvenna-type"};
const char* const kCoordProperties[] = {"coord", "x-tarvenna-coord"};

// The variants of `unit` that serve a locale best (language_tag.h), in
// the document's order; none when no variant serves it.
std::vector<const TmxVariant*> BestVariants(const TmxUnit& unit,
                                            LanguageMatcher& locale) {
  std::vector<const TmxVariant*> best;
  int bestFit = LanguageMatcher::kNone;
  for (const TmxVariant& variant : unit.variants) {
    const int fit = locale.FitOf(variant.language);
    if (fit == LanguageMatcher::kNone || fit < bestFit) continue;
    if (fit > bestFit) best.clear();
    bestFit = fit;
    best.push_back(&variant);
  }
  return best;
}

const std::string* FirstProperty(const TmxUnit& unit,
                                 const char* const (&types)[2]) {
  for (const char* type : types) {
    if (const std::string* text = unit.Property(type)) return text;
  }
  return nullptr;
}

// "x;y;cx;cy", four whole numbers, as the exports write a position.
bool ParsePosition(const std::string& text, int32_t position[4]) {
  const char* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    if (end == p || value < INT32_MIN || value > INT32_MAX) return false;
    position[i] = static_cast<int32_t>(value);
    if (i < 3 && *end != ';') return false;
    p = end + (i < 3 ? 1 : 0);
  }
  return *p == '\0';
}

// A unit's history as a TM keeps it; a date that is no real moment is left
// out, the rest kept.
EntryHistory HistoryOf(const TmxUnit& unit) {
  EntryHistory history;
  TmxDateToIso(unit.creationDate, &history.createdAt);
  TmxDateToIso(unit.changeDate, &history.changedAt);
  history.createdBy = unit.creationId;
  history.changedBy = unit.changeId;
  return history;
}

class TmxImport {
 public:
  TmxImport(TranslationMemory& tm, ImportReport& report)
      : tm_(tm),
        report_(report),
        encoding_(tm.Info().encoding),
        sourceLocale_(tm.Info().sourceLocale),
        targetLocale_(tm.Info().targetLocale) {}

  void OnHeader(const TmxHeader& header) {
    // This program's TMX 1.1 numbers the units of entries without an ID in
    // their tuid: such a number is no ID.
    numbersItsUnits_ = header.creationTool == "Tarvenna" && header.version == "1.1";
  }

  // False when the TM failed and the import must stop.
  bool OnUnit(const TmxUnit& unit) {
    ImportCounts& counts = report_.counts;
    ++counts.read;
    const bool carryOn = AddUnit(unit);
    if (carryOn && progress_ && counts.read % kProgressInterval == 0 &&
        !progress_(share_ ? share_->At(static_cast<int32_t>(counts.read))
                          : ProgressReport{static_cast<int32_t>(counts.read), 0, 0})) {
      cancelled_ = true;
      return false;
    }
    return carryOn;
  }
  bool cancelled() const { return cancelled_; }

  void SetProgress(const ProgressCallback& progress, const ImportFileShare* share) {
    progress_ = progress;
    share_ = share;
  }

 private:
  // A unit gives one entry for each of its translations into the TM's
  // target language, all with its text in the source language: a second
  // translation is as much the translator's work as the first. Of several
  // source texts, which the TM cannot hold together, the first is taken,
  // and that is counted.
  bool AddUnit(const TmxUnit& unit) {
    ImportCounts& counts = report_.counts;
    const std::vector<const TmxVariant*> sources = BestVariants(unit, sourceLocale_);
    std::vector<const TmxVariant*> targets = BestVariants(unit, targetLocale_);
    if (!sources.empty()) {
      targets.erase(std::remove(targets.begin(), targets.end(), sources.front()),
                    targets.end());
    }
    if (sources.empty() || targets.empty()) {
      ++counts.skipped;
      return true;
    }
    // Several segments in one variant are no TMX: which of them, or what
    // joined, the tool meant is not known, so none is stored.
    const auto severalSegments = [](const TmxVariant* v) { return v->segments > 1; };
    if (severalSegments(sources.front()) ||
        std::any_of(targets.begin(), targets.end(), severalSegments)) {
      ++counts.severalSegments;
      return true;
    }
    if (sources.size() > 1) ++counts.severalSources;
    if (targets.size() > 1) ++counts.severalTargets;
    for (const TmxVariant* target : targets) {
      if (sources.front()->tooLong || target->tooLong) {
        ++counts.failed;
        ImportCounts::Note(counts.failedAt, unit.line);
      } else if (!Add(unit, *sources.front(), *target)) {
        return false;
      }
    }
    return true;
  }

  bool Add(const TmxUnit& unit, const TmxVariant& source, const TmxVariant& target) {
    const std::string* type = FirstProperty(unit, kTypeProperties);
    std::string id = unit.hasTuid ? unit.tuid : std::string();
    if (numbersItsUnits_ && id == std::to_string(unit.number)) id.clear();
    const std::string* texts[] = {&source.text, &target.text, type, &id};
    std::string bytes[4], lacking;
    for (int i = 0; i < 4; ++i) {
      if (texts[i] && !encoding_.FromUtf8(*texts[i], &bytes[i], &lacking)) {
        ImportCounts& counts = report_.counts;
        ++counts.failed;
        ++counts.unrepresentable;
        ImportCounts::Note(counts.failedAt, unit.line);
        ImportCounts::Note(counts.unrepresentableAt, unit.line);
        return true;
      }
    }
    int32_t position[4] = {-1, -1, -1, -1};
    const std::string* coord = FirstProperty(unit, kCoordProperties);
    if (coord && !ParsePosition(*coord, position)) {
      for (int32_t& value : position) value = -1;
    }
    TmEntry entry;
    entry.source = bytes[0];
    entry.target = bytes[1];
    entry.type = bytes[2];
    entry.id = bytes[3];
    entry.x = position[0];
    entry.y = position[1];
    entry.cx = position[2];
    entry.cy = position[3];
    const AddOutcome outcome = tm_.AddWithHistory(entry, HistoryOf(unit));
    if (outcome == AddOutcome::kEmpty && !IsBlankText(bytes[0])) {
      ++report_.counts.noWords;
      ImportCounts::Note(report_.counts.noWordsAt, unit.line);
    }
    return CountOutcome(tm_, outcome, report_.counts, unit.line);
  }

  TranslationMemory& tm_;
  ImportReport& report_;
  TmTextEncoding encoding_;
  LanguageMatcher sourceLocale_;
  LanguageMatcher targetLocale_;
  ProgressCallback progress_;
  const ImportFileShare* share_ = nullptr;
  bool numbersItsUnits_ = false;
  bool cancelled_ = false;
};

}  // namespace

ImportReport ImportTmx(TranslationMemory& tm, const std::string& fileName,
                       const ProgressCallback& progress) {
  ImportReport report;
  report.format = ImportReport::Format::kTmx;
  std::unique_ptr<SequentialFile> file;
  std::unique_ptr<ImportFileShare> share;
  if (!OpenImportFile(tm, fileName, report, &file, &share)) return report;
  // A broken document takes back what it added, and nothing else: what was
  // not yet saved is saved first.
  if (tm.HasUncommittedChanges() && !tm.Commit()) {
    report.result = ImportResult::kTmFailed;
    return report;
  }

  TmxImport import(tm, report);
  import.SetProgress(progress, share.get());
  const TmxReader::Outcome outcome = TmxReader::Read(
      *file, [&](const TmxHeader& header) { import.OnHeader(header); },
      [&](const TmxUnit& unit) { return import.OnUnit(unit); });
  switch (outcome.result) {
    case TmxReader::Outcome::Result::kDone:
      break;
    case TmxReader::Outcome::Result::kStopped:
      report.result = import.cancelled() ? ImportResult::kCancelled : ImportResult::kTmFailed;
      break;
    case TmxReader::Outcome::Result::kMalformed:
    case TmxReader::Outcome::Result::kReadFailed:
      tm.Rollback();
      report.result = outcome.result == TmxReader::Outcome::Result::kMalformed
                          ? ImportResult::kMalformed
                          : ImportResult::kReadFailed;
      report.status = outcome.status;
      report.line = outcome.line;
      report.column = outcome.column;
      report.detail = outcome.detail;
      report.counts.added = 0;
      return report;
  }
  return FinishImport(tm, report);
}

ImportReport ImportEntries(TranslationMemory& tm, const std::string& fileName,
                           const ProgressCallback& progress,
                           TextFileEncoding fileEncoding) {
  // The checks every import makes come before the file is looked into.
  ImportReport report;
  std::unique_ptr<SequentialFile> unused;
  if (!OpenImportFile(tm, fileName, report, &unused)) return report;
  unused.reset();

  const DocumentKind kind = KindOfDocument(tm.env(), fileName);
  switch (kind.kind) {
    case DocumentKind::Kind::kTmx: return ImportTmx(tm, fileName, progress);
    case DocumentKind::Kind::kTabDelimited:
      return ImportTabDelimited(tm, fileName, progress, fileEncoding);
    case DocumentKind::Kind::kOtherXml:
      report.format = ImportReport::Format::kTmx;
      report.result = ImportResult::kNotTmx;
      report.detail = kind.root;
      return report;
    case DocumentKind::Kind::kUnreadable:
      break;
  }
  // A file that cannot be read is not imported as whatever it might be.
  report.result = ImportResult::kReadFailed;
  report.format = ImportReport::Format::kTmx;
  report.status = kind.status;
  return report;
}
