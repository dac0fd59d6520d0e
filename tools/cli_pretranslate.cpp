// pretranslate: a TM applied to an XLIFF document or a PO catalog, written
// to a new file, with the report translators quote a job by.

#include <cstdio>
#include <memory>
#include <string>

#include "documents/document_file.h"
#include "documents/pretranslation.h"
#include "documents/pretranslation_report.h"
#include "tools/cli_commands.h"
#include "tools/cli_support.h"

namespace {

// Writes the report to the file --report names.
bool WriteReport(Env* env, const std::string& path, const std::string& text) {
  // The text is appended only when the file was created. Close runs whatever Append returned, and
  // Append's failure, if any, is reported in preference to Close's.
  std::unique_ptr<WritableFile> file;
  Status status = env->CreateWritableFile(path, &file);
  if (status.ok()) {
    status = file->Append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const Status closed = file->Close();
    if (status.ok()) status = closed;
  }
  if (status.ok()) return true;
  Fail("tarvenna-tm: the report cannot be written to " + path + ": " + status.message());
  return false;
}

}  // namespace

int RunPretranslate(const CliArguments& arguments) {
  PretranslationOptions options;
  // A bad --threshold stops the command before the TM opens.
  if (!ParseThreshold(arguments, &options.threshold)) return kExitUsage;
  options.exactOnly = arguments.Has("--exact");
  options.overwrite = arguments.Has("--overwrite");
  options.reviewExact = arguments.Has("--review-all");
  const std::string& input = arguments.positional[1];
  const std::string& output = arguments.positional[2];
  // The TM is opened read-only, as it is only queried. Its env also reads the input and writes
  // both output files.
  const std::unique_ptr<TranslationMemory> tm = OpenTm(arguments.positional[0], false);
  if (!tm) return kExitFailed;
  std::string why;
  const std::unique_ptr<TranslatableDocument> document =
      ReadTranslatableDocument(tm->env(), input, &why);
  if (!document) return Fail("tarvenna-tm: " + input + " cannot be pre-translated: " + why);
  // The report is built before the document is written, but it is printed only after the write
  // succeeds, so a failed write shows no report.
  const PretranslationReport report = Pretranslate(*tm, *document, options);
  const Status written = WriteTranslatedDocument(tm->env(), *document, input, output);
  if (!written.ok()) {
    return Fail("tarvenna-tm: " + output + " cannot be written: " + written.message());
  }
  const std::string text = PretranslationReportText(report, input, document->FormatName());
  std::fputs(text.c_str(), stdout);
  const std::string* reportFile = arguments.Option("--report");
  // The report has already gone to standard output, so it is shown even when the --report file
  // cannot be written; that failure still exits with 1.
  if (reportFile && !WriteReport(tm->env(), *reportFile, text)) return kExitFailed;
  return kExitOk;
}
