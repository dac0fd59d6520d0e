/*
 * Reads a whole file into memory, up to kMaxDocumentBytes, and picks its reader by content. An
 * XLIFF root goes to the version 1 or 2 reader after a quick parse of the root's version
 * attribute, and tab-delimited text that looks like PO goes to the PO reader. Faults come back in
 * a DocumentFault, whose Text adds the place. WriteTranslatedDocument refuses the input file or a
 * TM file as its target before creating anything.
 */
#include "documents/document_file.h"

#include <vector>

#include "documents/po_document.h"
#include "documents/memory_input.h"
#include "documents/xliff1_document.h"
#include "documents/xliff2_document.h"
#include "interchange/document_kind.h"
#include "interchange/export_file.h"
#include "interchange/same_file.h"

namespace {

// Reads in 1 MiB chunks and refuses as soon as the total would pass kMaxDocumentBytes, so no
// larger file is held; a read of 0 bytes ends the file.
Status ReadWhole(Env* env, const std::string& path, std::string* bytes) {
  std::unique_ptr<SequentialFile> file;
  Status status = env->OpenSequentialFile(path, &file);
  if (!status.ok()) return status;
  std::vector<uint8_t> buffer(1 << 20);
  for (;;) {
    size_t read = 0;
    status = file->Read(buffer.size(), buffer.data(), &read);
    if (!status.ok()) return status;
    if (read == 0) return Status::Ok();
    if (bytes->size() + read > kMaxDocumentBytes) {
      return Status::Error(Status::Code::kInvalidArgument,
                           "the file is larger than any document to translate");
    }
    bytes->append(reinterpret_cast<const char*>(buffer.data()), read);
  }
}

// The version its root names: "1.2", "2.0", ...
class XliffVersion : public XmlStream::Handler {
 public:
  // Parses only up to the first start element, so the cost does not grow with the document;
  // without the attribute the result is empty.
  std::string Of(const std::string& bytes) {
    MemoryInput input(bytes);
    stream_.Read(input);
    return version_;
  }

 private:
  void StartElement(const char*, const char** attributes) override {
    for (int i = 0; attributes[i]; i += 2) {
      if (std::string(attributes[i]) == "version") version_ = attributes[i + 1];
    }
    // Stops at the root: only the root's attributes are looked at.
    stream_.Stop(XmlReadOutcome::Result::kStopped, std::string());
  }
  void EndElement(const char*) override {}
  void Text(const char*, size_t) override {}

  XmlStream stream_{this, "XLIFF", "an XLIFF"};
  std::string version_;
};

}  // namespace

std::string DocumentFault::Text() const {
  if (line == 0) return detail;
  return "line " + std::to_string(line) +
         (column == 0 ? std::string() : ", column " + std::to_string(column)) + ": " + detail;
}

std::unique_ptr<TranslatableDocument> ReadTranslatableDocument(Env* env, const std::string& path,
                                                               std::string* why) {
  DocumentFault fault;
  auto document = ReadTranslatableDocument(env, path, &fault);
  // why is set only on failure.
  if (!document) *why = fault.Text();
  return document;
}

std::unique_ptr<TranslatableDocument> ReadTranslatableDocument(Env* env, const std::string& path,
                                                               DocumentFault* fault) {
  std::string bytes;
  const Status status = ReadWhole(env, path, &bytes);
  if (!status.ok()) {
    fault->detail = status.message();
    fault->cannotRead = true;
    return nullptr;
  }
  const DocumentKind kind = KindOfDocument(env, path);
  // XLIFF, its namespace bound to a prefix or not ("xlf:xliff").
  const std::string root = kind.root.substr(kind.root.find(':') + 1);
  if (kind.kind == DocumentKind::Kind::kOtherXml && root == "xliff") {
    XmlReadOutcome outcome;
    // A version starting with 2 chooses the XLIFF 2 reader; any other, or none, the XLIFF 1
    // reader.
    const bool second = XliffVersion().Of(bytes).rfind("2", 0) == 0;
    auto document = second ? ReadXliff2Document(std::move(bytes), &outcome)
                           : ReadXliff1Document(std::move(bytes), &outcome);
    if (!document) *fault = DocumentFault{outcome.detail, outcome.line, outcome.column, false};
    return document;
  }
  if (kind.kind == DocumentKind::Kind::kTabDelimited && LooksLikePo(bytes)) {
    // The PO reader fills detail and line itself; column stays 0 and cannotRead false.
    return ReadPoDocument(std::move(bytes), &fault->detail, &fault->line);
  }
  if (kind.kind == DocumentKind::Kind::kUnreadable) {
    fault->detail = kind.status.message();
    fault->cannotRead = true;
  } else {
    fault->detail = kind.kind == DocumentKind::Kind::kTabDelimited
                        ? "it is neither an XLIFF document nor a PO catalog"
                        : "it is an XML document of another kind (<" + kind.root +
                              ">), neither XLIFF nor PO";
  }
  return nullptr;
}

Status WriteTranslatedDocument(Env* env, const TranslatableDocument& document,
                               const std::string& from, const std::string& path) {
  // Both checks come before CreateWritableFile, so neither the input nor a TM file is ever opened
  // for writing.
  if (IsSameFile(from, path)) {
    return Status::Error(Status::Code::kInvalidArgument,
                         "the pre-translated document would be written over the one it comes "
                         "from; name another file");
  }
  if (IsTmOrJournal(env, path)) {
    return Status::Error(Status::Code::kInvalidArgument,
                         "the file is a TM or a TM's journal, which a document never replaces");
  }
  std::unique_ptr<WritableFile> file;
  Status status = env->CreateWritableFile(path, &file);
  if (!status.ok()) return status;
  const std::string bytes = document.Written();
  status = file->Append(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // Closed even when Append failed; the Append error is reported ahead of the close's.
  const Status closed = file->Close();
  return status.ok() ? closed : status;
}
