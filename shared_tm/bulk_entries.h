// BulkEntries: the entries a large change adds, sent to the server by COPY
// in batches instead of one statement each, with the duplicate test made
// here so that every Add still gets its outcome at once.
//
// That test is exact only while nobody else can add to the TM: it is used
// inside a change, which holds the TM's writer lock from its first
// statement to its end. At its start it reads the digests of the pairs the
// TM holds (the same SHA-256 the database keeps them unique by); every pair
// added in the change, one by one or in bulk, is noted beside them.

#ifndef TARVENNA_SHARED_TM_BULK_ENTRIES_H_
#define TARVENNA_SHARED_TM_BULK_ENTRIES_H_

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/translation_memory.h"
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

  // One entry for the next Flush, its columns as kColumns lists them.
  void Append(const std::vector<std::string>& columns);
  bool Full() const { return rows_.size() >= kFlushBytes || count_ >= kFlushEntries; }
  bool empty() const { return count_ == 0; }
  // Sends the entries appended so far.
  PgResult Flush(PgConnection& connection);
  // Forgets everything: the change ended.
  void Clear();

  // The columns Append takes, in order; each in COPY's text form: bytea
  // as \x and hex, arrays as literals, "now" for the transaction's time.
  static const char* const kColumns;

 private:
  static constexpr size_t kFlushBytes = 8 << 20;
  static constexpr size_t kFlushEntries = 20000;

  bool loaded_ = false;
  std::vector<std::array<unsigned char, 32>> stored_;  // sorted
  std::unordered_set<std::string> added_;
  std::string rows_;
  size_t count_ = 0;
};

// A text as a COPY text field: backslash, tab, newline and carriage return
// escaped.
std::string CopyText(const std::string& text);
// Bytes as a COPY text field of a bytea column.
std::string CopyBytes(const std::string& bytes);

#endif  // TARVENNA_SHARED_TM_BULK_ENTRIES_H_
