/*
 * Imports a translated XLIFF or PO document into a TM, passing any other file to ImportEntries.
 * ImportFile checks the file opens, asks IsTranslatableDocument, reads the whole document, and
 * commits pending TM changes. It then adds each unit that Taken accepts through AddUnit, which
 * converts the texts to the TM's encoding and records outcomes in the report. The loop's results
 * are passed to FinishImport.
 */
#include "documents/document_import.h"

#include <memory>

#include "documents/document_file.h"
#include "documents/po_document.h"
#include "engine/tm_text_encoding.h"
#include "interchange/document_kind.h"
#include "interchange/import_outcomes.h"
#include "interchange/import_tmx.h"

namespace {

// Whether a unit at state is imported under taken: drafts only with kAll, translated ones unless
// kFinal, final ones always, untranslated ones never.
bool Taken(TargetState state, ImportedTranslations taken) {
  switch (state) {
    case TargetState::kNone: return false;
    case TargetState::kDraft: return taken == ImportedTranslations::kAll;
    case TargetState::kTranslated: return taken != ImportedTranslations::kFinal;
    case TargetState::kFinal: return true;
  }
  return false;
}

// Whether the file is one this import reads itself: an XLIFF document or a
// PO catalog.
bool IsTranslatableDocument(Env* env, const std::string& fileName) {
  const DocumentKind kind = KindOfDocument(env, fileName);
  if (kind.kind == DocumentKind::Kind::kOtherXml) {
    return kind.root.substr(kind.root.find(':') + 1) == "xliff";
  }
  if (kind.kind != DocumentKind::Kind::kTabDelimited) return false;
  std::unique_ptr<SequentialFile> file;
  if (!env->OpenSequentialFile(fileName, &file).ok()) return false;
  // The PO check sees the first 64 KiB only; a shorter file is cut to what was read.
  std::string start(64 * 1024, '\0');
  size_t read = 0;
  if (!file->Read(start.size(), reinterpret_cast<uint8_t*>(&start[0]), &read).ok()) return false;
  start.resize(read);
  return LooksLikePo(start);
}

void AddUnit(TranslationMemory& tm, const TmTextEncoding& encoding, const DocumentUnit& unit,
             ImportReport& report) {
  ImportCounts& counts = report.counts;
  TmEntry entry;
  std::string lacking;
  // If any of the three texts fails to convert, the unit counts as both failed and unrepresentable
  // at its line, and nothing is added.
  if (!encoding.FromUtf8(unit.source, &entry.source, &lacking) ||
      !encoding.FromUtf8(unit.target, &entry.target, &lacking) ||
      !encoding.FromUtf8(unit.id, &entry.id, &lacking)) {
    ++counts.failed;
    ++counts.unrepresentable;
    ImportCounts::Note(counts.failedAt, unit.line);
    ImportCounts::Note(counts.unrepresentableAt, unit.line);
    return;
  }
  const AddOutcome outcome = tm.Add(entry);
  // kEmpty for a source that is not blank means a text with no words to index; a blank source is
  // not counted here.
  if (outcome == AddOutcome::kEmpty && !IsBlankText(entry.source)) {
    ++counts.noWords;
    ImportCounts::Note(counts.noWordsAt, unit.line);
  }
  // A false from CountOutcome marks the TM as failed, which stops the loop in ImportFile.
  if (!CountOutcome(tm, outcome, counts, unit.line)) report.result = ImportResult::kTmFailed;
}

}  // namespace

ImportReport ImportFile(TranslationMemory& tm, const std::string& fileName,
                        const ProgressCallback& progress, TextFileEncoding fileEncoding,
                        ImportedTranslations taken) {
  ImportReport report;
  std::unique_ptr<SequentialFile> unused;
  if (!OpenImportFile(tm, fileName, report, &unused)) return report;
  // The file only had to open; it is closed before the content is read again.
  unused.reset();
  if (!IsTranslatableDocument(tm.env(), fileName)) {
    return ImportEntries(tm, fileName, progress, fileEncoding);
  }
  report.format = ImportReport::Format::kDocument;
  DocumentFault fault;
  const std::unique_ptr<TranslatableDocument> document =
      ReadTranslatableDocument(tm.env(), fileName, &fault);
  if (!document) {
    report.result = fault.cannotRead ? ImportResult::kReadFailed : ImportResult::kMalformed;
    report.status = Status::Error(Status::Code::kIoError, fault.detail);
    report.detail = fault.detail;
    report.line = fault.line;
    // Column 0 means the whole line, which the report gives as column 1.
    report.column = fault.column == 0 ? 1 : fault.column;
    return report;
  }
  // What was not yet saved is saved first: the import is one change.
  if (tm.HasUncommittedChanges() && !tm.Commit()) {
    report.result = ImportResult::kTmFailed;
    report.tmFailure = tm.LastFailure();
    return report;
  }
  const TmTextEncoding encoding(tm.Info().encoding);
  for (const DocumentUnit& unit : document->units()) {
    ++report.counts.read;
    // Plural messages, translations not yet far enough and empty sources are counted as read and
    // skipped.
    if (unit.skip == UnitSkip::kPlural || !Taken(unit.targetState, taken) ||
        unit.source.empty()) {
      ++report.counts.skipped;
    } else {
      AddUnit(tm, encoding, unit, report);
      if (report.result == ImportResult::kTmFailed) break;
    }
    // Every kProgressInterval units, progress gets the units read as both done values and the unit
    // count as total; a false reply cancels.
    if (progress && report.counts.read % kProgressInterval == 0) {
      const int32_t done = static_cast<int32_t>(report.counts.read);
      if (!progress({done, done, static_cast<int64_t>(document->units().size())})) {
        report.result = ImportResult::kCancelled;
        break;
      }
    }
  }
  return FinishImport(tm, report);
}
