/*
 * Builds a change's duplicate test and its bulk rows. Load reads the TM's stored digests into a
 * sorted vector, Note adds the change's own digests to a set, and Holds checks both. Append joins
 * columns into tab-separated rows and batches them. Send opens one CopyStream on first use and
 * hands it each batch, Flush sends the rest and ends the COPY, Abandon drops it, and Clear resets
 * everything for the next change.
 */
#include "shared_tm/bulk_entries.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

const char* const BulkEntries::kColumns =
    "tm_id, source, target, type, ident, x, y, cx, cy, key_words, key_word_count,"
    " target_words, created_at, created_by, changed_at, changed_by";

// The zero bytes keep the fields apart: source "ab" with target "c" and source "a" with target
// "bc" hash differently. The result is the 32 raw digest bytes, not hex.
std::string BulkEntries::Digest(const TmEntry& entry) {
  std::string texts = entry.source;
  texts += '\0';
  texts += entry.target;
  texts += '\0';
  texts += entry.type;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(texts.data()), texts.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

PgResult BulkEntries::Load(PgConnection& connection, const std::string& tmId) {
  PgResult found = connection.Exec(
      "SELECT texts_digest FROM tarvenna_entry WHERE tm_id = $1", {PgParam::Text(tmId)});
  if (!found.ok()) return found;
  stored_.clear();
  stored_.reserve(static_cast<size_t>(found.rows()));
  for (int row = 0; row < found.rows(); ++row) {
    const std::string digest = found.Bytes(row, 0);
    // Each stored digest becomes a fixed 32-byte key, truncated or zero-padded, so the vector can
    // be sorted and binary-searched by Holds.
    std::array<unsigned char, 32> key{};
    std::memcpy(key.data(), digest.data(), std::min(digest.size(), key.size()));
    stored_.push_back(key);
  }
  std::sort(stored_.begin(), stored_.end());
  loaded_ = true;
  return found;
}

bool BulkEntries::Holds(const std::string& digest) const {
  std::array<unsigned char, 32> key{};
  std::memcpy(key.data(), digest.data(), std::min(digest.size(), key.size()));
  return std::binary_search(stored_.begin(), stored_.end(), key) || added_.count(digest) > 0;
}

void BulkEntries::Note(const std::string& digest) {
  // Digests noted before Load are dropped, and Clear resets loaded_, so each change must Load
  // again before its notes count.
  if (loaded_) added_.insert(digest);
}

bool BulkEntries::Append(PgConnection& connection, const std::vector<std::string>& columns,
                         PgResult* failure) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) rows_ += '\t';
    rows_ += columns[i];
  }
  rows_ += '\n';
  // Rows go out once the buffer reaches 256 KiB (262,144 bytes); smaller batches wait in the
  // buffer for the next Append or for Flush.
  if (rows_.size() < kSendBytes) return true;
  PgResult sent = Send(connection);
  if (sent.ok()) return true;
  *failure = std::move(sent);
  return false;
}

PgResult BulkEntries::Send(PgConnection& connection) {
  if (!stream_) {
    PgResult started;
    stream_ = std::make_unique<CopyStream>(
        connection, std::string("COPY tarvenna_entry (") + kColumns + ") FROM STDIN", &started);
    if (!started.ok()) {
      stream_.reset();
      return started;
    }
  }
  std::string rows;
  rows.swap(rows_);
  // The swap left rows_ empty. The reserve allows a quarter more than 256 KiB because the row that
  // crosses the threshold is appended before the size is checked.
  rows_.reserve(kSendBytes + (kSendBytes >> 2));
  if (stream_->Write(std::move(rows))) return PgResult::Ok();
  // On a failed write rows_ is already empty, so Flush goes straight to Finish and returns the
  // COPY's failed result instead of calling Send again.
  return Flush(connection);
}

PgResult BulkEntries::Flush(PgConnection& connection) {
  if (!rows_.empty()) {
    PgResult sent = Send(connection);
    if (!sent.ok()) return sent;
  }
  if (!stream_) return PgResult::Ok();
  PgResult copied = stream_->Finish();
  stream_.reset();
  return copied;
}

void BulkEntries::Abandon() {
  rows_.clear();
  stream_.reset();
}

void BulkEntries::Clear() {
  loaded_ = false;
  // Swapping with an empty vector also frees its capacity, which clear() would keep.
  std::vector<std::array<unsigned char, 32>>().swap(stored_);
  added_.clear();
  rows_.clear();
  stream_.reset();
}

std::string CopyText(const std::string& text) {
  std::string field;
  field.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': field += "\\\\"; break;
      case '\t': field += "\\t"; break;
      case '\n': field += "\\n"; break;
      case '\r': field += "\\r"; break;
      default: field += c;
    }
  }
  return field;
}

std::string CopyBytes(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  // In COPY text a doubled backslash yields one, so the server gets bytea hex input; bytes AB 01
  // add the digits ab01 after the prefix.
  std::string field = "\\\\x";
  field.reserve(3 + bytes.size() * 2);
  for (unsigned char c : bytes) {
    field += kHex[c >> 4];
    field += kHex[c & 15];
  }
  return field;
}
