#include "interchange/export_file.h"

#include "interchange/same_file.h"

ExportFile::ExportFile(TmEngine& store, const std::string& fileName) {
  if (!store.IsOpen()) {
    report_.result = ExportResult::kNoTm;
  } else if (IsSameFile(fileName, store.Path())) {
    // Writing a document over the TM it is read from would destroy the TM.
    report_.result = ExportResult::kOverTm;
  } else {
    report_.status = store.env()->CreateWritableFile(fileName, &file_);
    if (!report_.status.ok()) report_.result = ExportResult::kCannotCreate;
  }
}

ExportReport ExportFile::Finish(const Status& written, bool allRead) {
  Status closed = file_->Close();
  if (!written.ok()) {
    report_.result = ExportResult::kWriteFailed;
    report_.status = written;
  } else if (!closed.ok()) {
    report_.result = ExportResult::kWriteFailed;
    report_.status = closed;
  } else if (!allRead) {
    report_.result = ExportResult::kEntryUnreadable;
  }
  return report_;
}
