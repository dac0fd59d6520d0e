/*
 * Guards and finishes an export's output file. The constructor refuses when no TM is open, or when
 * the target is the open TM, another TM or a journal; otherwise it creates the file. Note tallies
 * altered entries during the walk, and Finish closes the file and settles one result.
 */
#include "interchange/export_file.h"

#include <cstring>

#include "engine/rollback_journal.h"
#include "engine/tm_format.h"
#include "interchange/escape_xml.h"
#include "interchange/same_file.h"
#include "engine/windows1252.h"

bool IsTmOrJournal(Env* env, const std::string& path) {
  std::unique_ptr<SequentialFile> file;
  if (!env->OpenSequentialFile(path, &file).ok()) return false;
  uint8_t first[sizeof kTmMagic] = {};
  size_t read = 0;
  // A file that is unreadable or shorter than the magic counts as neither, so an export may write
  // over it.
  if (!file->Read(sizeof first, first, &read).ok() || read < sizeof first) return false;
  return std::memcmp(first, kTmMagic, sizeof kTmMagic) == 0 ||
         std::memcmp(first, kJournalMagicPrefix, sizeof kJournalMagicPrefix) == 0;
}

ExportFile::ExportFile(TranslationMemory& tm, const std::string& fileName)
    : env_(tm.env()), fileName_(fileName) {
  if (!tm.IsOpen()) {
    report_.result = ExportResult::kNoTm;
  } else if (IsSameFile(fileName, tm.Name())) {
    // Writing a document over the TM it is read from would destroy the TM.
    report_.result = ExportResult::kOverTm;
  } else if (IsTmOrJournal(tm.env(), fileName)) {
    // Nor over any other TM, or the journal a TM may need after a crash.
    report_.result = ExportResult::kOverAnotherTm;
  } else {
    // Found once here, so Note can test each entry's bytes against the TM's encoding.
    utf8_ = IsUtf8EncodingName(tm.Info().encoding);
    windows1252_ = IsWindows1252Name(tm.Info().encoding);
    report_.status = tm.env()->CreateWritableFile(fileName, &file_);
    if (!report_.status.ok()) report_.result = ExportResult::kCannotCreate;
  }
}

void ExportFile::Note(const TmEntry& entry) {
  // One flagged field is enough: an entry counts once, however many of its four texts hold such
  // characters.
  for (const std::string* text : {&entry.source, &entry.target, &entry.id, &entry.type}) {
    if (HoldsCharactersXmlCannotCarry(*text, utf8_, windows1252_)) {
      ++report_.entriesAltered;
      return;
    }
  }
}

ExportReport ExportFile::Finish(const Status& written, WalkEnd walk) {
  // The file is closed on every path. A user stop deletes it whatever the writes gave. Otherwise a
  // write error outranks a close error, which outranks an unreadable entry.
  Status closed = file_->Close();
  if (walk == WalkEnd::kStopped) {
    env_->DeleteFile(fileName_);
    report_.result = ExportResult::kCancelled;
  } else if (!written.ok()) {
    report_.result = ExportResult::kWriteFailed;
    report_.status = written;
  } else if (!closed.ok()) {
    report_.result = ExportResult::kWriteFailed;
    report_.status = closed;
  } else if (walk == WalkEnd::kUnreadable) {
    report_.result = ExportResult::kEntryUnreadable;
  }
  return report_;
}
