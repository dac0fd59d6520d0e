// BulkEntries: the entries a large change adds, sent to the server by COPY
// instead of one statement each, with the duplicate test made here so that
// every Add still gets its outcome at once.
//
// One COPY stays open while the entries come (copy_stream.h): they are
// sent a few hundred kilobytes at a time, so the server stores the first
// ones while the next are being made. The COPY ends (Flush) before the
// connection runs any other statement; the server's verdict on the rows
// comes only then.
//
// That test is exact only while nobody else can add to the TM: it is used
// inside a change, which holds the TM's writer lock from its first
// statement to its end. At its start it reads the digests of the pairs the
// TM holds (the same SHA-256 the database keeps them unique by); every pair
// added in the change, one by one or in bulk, is noted beside them.

#ifndef TARVENNA_SHARED_TM_BULK_ENTRIES_H_
#define TARVENNA_SHARED_TM_BULK_ENTRIES_H_

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/translation_memory.h"
#include "shared_tm/copy_stream.h"
#include "shared_tm/pg_connection.h"

class BulkEntries {
 public:
  // The digest a pair is kept unique by: SHA-256 of source, target and
  // type with a zero byte between them.
  static std::string Digest(const TmEntry& entry);

  bool loaded() const { return loaded_; }
  // Reads the digests of the TM's pairs; the change's own so far included.
  PgResult Load(PgConnection& connection, const std::string& tmId);
  bool Holds(const std::string& digest) const;
  void Note(const std::string& digest);

  // One entry, its columns as kColumns lists them; sent now or with the
  // next ones. False, with the failed result in *failure, when the COPY
  // could not start or the connection failed.
  bool Append(PgConnection& connection, const std::vector<std::string>& columns,
              PgResult* failure);
  // Nothing waits to be sent and no COPY is open.
  bool empty() const { return !stream_ && rows_.empty(); }
  // Sends what is left and ends the COPY: its result says whether the
  // server took every entry.
  PgResult Flush(PgConnection& connection);
  // Ends an open COPY without storing anything of it, so that the
  // connection can take the change back.
  void Abandon();
  // Forgets everything: the change ended.
  void Clear();

  // The columns Append takes, in order; each in COPY's text form: bytea
  // as \x and hex, arrays as literals, "now" for the transaction's time.
  static const char* const kColumns;

 private:
  static constexpr size_t kSendBytes = 256 << 10;

  PgResult Send(PgConnection& connection);

  bool loaded_ = false;
  std::vector<std::array<unsigned char, 32>> stored_;  // sorted
  std::unordered_set<std::string> added_;
  std::string rows_;
  std::unique_ptr<CopyStream> stream_;
};

// A text as a COPY text field: backslash, tab, newline and carriage return
// escaped.
std::string CopyText(const std::string& text);
// Bytes as a COPY text field of a bytea column.
std::string CopyBytes(const std::string& bytes);

#endif  // TARVENNA_SHARED_TM_BULK_ENTRIES_H_
