#include "interchange/import_tmx.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "interchange/import_outcomes.h"
#include "interchange/import_tab_delimited.h"
#include "interchange/language_tag.h"
#include "interchange/tm_text_encoding.h"
#include "interchange/tmx_reader.h"

namespace {

// The properties this program writes: as TMX 1.1 names them, and as TMX
// 1.4b's rule for user-defined properties does.
const char* const kTypeProperties[] = {"type", "x-tarvenna-type"};
const char* const kCoordProperties[] = {"coord", "x-tarvenna-coord"};

// The variant of `unit` in `locale`; else one in its language with no
// region; else none.
const TmxVariant* VariantIn(const TmxUnit& unit, const std::string& locale) {
  for (const TmxVariant& variant : unit.variants) {
    if (SameLanguageTag(variant.language, locale)) return &variant;
  }
  const std::string language = PrimaryLanguage(locale);
  for (const TmxVariant& variant : unit.variants) {
    if (SameLanguageTag(variant.language, language)) return &variant;
  }
  return nullptr;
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

class TmxImport {
 public:
  TmxImport(TmEngine& store, ImportReport& report)
      : store_(store), report_(report), encoding_(store.EncodingName()) {}

  void OnHeader(const TmxHeader& header) {
    // This program's TMX 1.1 numbers the units of entries without an ID in
    // their tuid: such a number is no ID.
    numbersItsUnits_ = header.creationTool == "Tarvenna" && header.version == "1.1";
  }

  // False when the TM failed and the import must stop.
  bool OnUnit(const TmxUnit& unit) {
    ImportCounts& counts = report_.counts;
    ++counts.read;
    const TmxVariant* source = VariantIn(unit, store_.SourceLocale());
    const TmxVariant* target = VariantIn(unit, store_.TargetLocale());
    bool carryOn = true;
    if (!source || !target) {
      ++counts.skipped;
    } else if (source->tooLong || target->tooLong) {
      ++counts.failed;
    } else {
      carryOn = Add(unit, *source, *target);
    }
    if (progress_ && counts.read % TmEngine::kProgressInterval == 0) {
      progress_(counts.read);
    }
    return carryOn;
  }

  void SetProgress(const ProgressCallback& progress) { progress_ = progress; }

 private:
  bool Add(const TmxUnit& unit, const TmxVariant& source, const TmxVariant& target) {
    const std::string* type = FirstProperty(unit, kTypeProperties);
    std::string id = unit.hasTuid ? unit.tuid : std::string();
    if (numbersItsUnits_ && id == std::to_string(unit.number)) id.clear();
    const std::string* texts[] = {&source.text, &target.text, type, &id};
    std::string bytes[4], lacking;
    for (int i = 0; i < 4; ++i) {
      if (texts[i] && !encoding_.FromUtf8(*texts[i], &bytes[i], &lacking)) {
        ++report_.counts.failed;
        ++report_.counts.unrepresentable;
        return true;
      }
    }
    int32_t position[4] = {-1, -1, -1, -1};
    const std::string* coord = FirstProperty(unit, kCoordProperties);
    if (coord && !ParsePosition(*coord, position)) {
      for (int32_t& value : position) value = -1;
    }
    const AddOutcome outcome =
        store_.AddEntry(bytes[0].c_str(), bytes[1].c_str(), bytes[2].c_str(),
                        bytes[3].c_str(), position[0], position[1], position[2],
                        position[3]);
    return CountOutcome(store_, outcome, report_.counts);
  }

  TmEngine& store_;
  ImportReport& report_;
  TmTextEncoding encoding_;
  ProgressCallback progress_;
  bool numbersItsUnits_ = false;
};

constexpr size_t kSniffSize = 4096;

}  // namespace

bool IsTmxFile(Env* env, const std::string& fileName) {
  std::unique_ptr<SequentialFile> file;
  if (!env->OpenSequentialFile(fileName, &file).ok()) return false;
  std::vector<uint8_t> first(kSniffSize);
  size_t read = 0;
  return file->Read(first.size(), first.data(), &read).ok() &&
         TmxReader::LooksLikeTmx(first.data(), read);
}

ImportReport ImportTmx(TmEngine& store, const std::string& fileName,
                       const ProgressCallback& progress) {
  ImportReport report;
  report.format = ImportReport::Format::kTmx;
  std::unique_ptr<SequentialFile> file;
  if (!OpenImportFile(store, fileName, report, &file)) return report;
  // A broken document takes back what it added, and nothing else: what was
  // not yet saved is saved first.
  if (store.HasUnsavedChanges() && !store.SaveIndex()) {
    report.result = ImportResult::kTmFailed;
    return report;
  }

  TmxImport import(store, report);
  import.SetProgress(progress);
  const TmxReader::Outcome outcome = TmxReader::Read(
      *file, [&](const TmxHeader& header) { import.OnHeader(header); },
      [&](const TmxUnit& unit) { return import.OnUnit(unit); });
  switch (outcome.result) {
    case TmxReader::Outcome::Result::kDone:
      break;
    case TmxReader::Outcome::Result::kStopped:
      report.result = ImportResult::kTmFailed;
      break;
    case TmxReader::Outcome::Result::kMalformed:
    case TmxReader::Outcome::Result::kReadFailed:
      store.DiscardChanges();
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
  return FinishImport(store, report);
}

ImportReport ImportEntries(TmEngine& store, const std::string& fileName,
                           const ProgressCallback& progress) {
  return IsTmxFile(store.env(), fileName) ? ImportTmx(store, fileName, progress)
                                          : ImportTabDelimited(store, fileName, progress);
}
