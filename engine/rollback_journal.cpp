#include "engine/rollback_journal.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_order.h"
#include "engine/tm_format.h"

namespace {

constexpr char kMagic[8] = {'T', 'v', 'J', 'r', 'n', 'l', '0', '2'};
constexpr uint32_t kHeadSize = 40;
constexpr uint32_t kChecksummedFrom = 16;
constexpr size_t kChunk = 1 << 20;
constexpr uint32_t kSyncEvery = 64 << 20;  // a multiple of kChunk
// How much of each end of the entry bytes the fingerprint takes.
constexpr uint32_t kSampleSize = 4096;

// A fingerprint of the entry bytes [82, R) of a TM last saved with its index
// at R. No change writes below R, so these bytes are the same for as long
// as the journal's change lasts; another TM, or an older or newer copy of
// this one, almost surely differs in them. Their length and the first and
// last 4 KB are enough to tell, without reading a large TM whole.
Status Fingerprint(File& tm, uint32_t savedIndexOffset, uint64_t* fingerprint) {
  const uint32_t length =
      savedIndexOffset > kTmHeaderSize ? savedIndexOffset - kTmHeaderSize : 0;
  uint8_t lengthBytes[4];
  EncodeU32(lengthBytes, length);
  Hasher hash;
  hash.Add(lengthBytes, sizeof lengthBytes);
  const uint32_t sample = std::min(length, kSampleSize);
  std::vector<uint8_t> bytes(sample);
  for (uint32_t start : {kTmHeaderSize, savedIndexOffset - sample}) {
    if (sample == 0) break;
    size_t read = 0;
    const Status status = tm.Read(start, sample, bytes.data(), &read);
    if (!status.ok()) return status;
    hash.Add(bytes.data(), read);
  }
  *fingerprint = hash.Value64();
  return Status::Ok();
}

}  // namespace

struct RollbackJournal::Head {
  uint64_t checksum = 0;
  uint32_t originalLength = 0;  // L
  uint32_t headerLength = 0;    // H
  uint32_t regionOffset = 0;    // R
  uint32_t regionLength = 0;    // N
  uint64_t fingerprint = 0;

  void Encode(uint8_t out[kHeadSize]) const {
    std::memcpy(out, kMagic, sizeof kMagic);
    EncodeU32(out + 8, static_cast<uint32_t>(checksum));
    EncodeU32(out + 12, static_cast<uint32_t>(checksum >> 32));
    EncodeU32(out + 16, originalLength);
    EncodeU32(out + 20, headerLength);
    EncodeU32(out + 24, regionOffset);
    EncodeU32(out + 28, regionLength);
    EncodeU32(out + 32, static_cast<uint32_t>(fingerprint));
    EncodeU32(out + 36, static_cast<uint32_t>(fingerprint >> 32));
  }

  void Decode(const uint8_t in[kHeadSize]) {
    checksum = DecodeU32(in + 8) | (static_cast<uint64_t>(DecodeU32(in + 12)) << 32);
    originalLength = DecodeU32(in + 16);
    headerLength = DecodeU32(in + 20);
    regionOffset = DecodeU32(in + 24);
    regionLength = DecodeU32(in + 28);
    fingerprint =
        DecodeU32(in + 32) | (static_cast<uint64_t>(DecodeU32(in + 36)) << 32);
  }

  // Whether these values can describe a change of a TM.
  bool Plausible(uint64_t journalSize) const {
    const bool header = headerLength == kTmHeaderSize
                            ? originalLength >= kTmHeaderSize
                            : headerLength == originalLength;  // a new TM
    const bool region =
        regionLength == 0 ||
        static_cast<uint64_t>(regionOffset) + regionLength == originalLength;
    return header && region && regionOffset >= kTmHeaderSize &&
           journalSize >= static_cast<uint64_t>(kHeadSize) + headerLength +
                              regionLength;
  }

  uint64_t RegionStart() const { return kHeadSize + headerLength; }
};

std::string JournalPathFor(const std::string& canonicalTmPath) {
  return canonicalTmPath + "-journal";
}

RollbackJournal::RollbackJournal(Env* env, std::string path)
    : env_(env), path_(std::move(path)) {}

RollbackJournal::~RollbackJournal() = default;

Status RollbackJournal::CopyRegion(File& from, uint64_t fromOffset, File& to,
                                   uint64_t toOffset, uint32_t length,
                                   Hasher* hash, const Progress& progress) {
  std::vector<uint8_t> buffer(std::min<size_t>(length, kChunk));
  for (uint32_t done = 0; done < length;) {
    const size_t piece = std::min<size_t>(length - done, kChunk);
    size_t read = 0;
    Status status = from.Read(fromOffset + done, piece, buffer.data(), &read);
    if (status.ok() && read != piece) {
      status = Status::Error(Status::Code::kIoError, "The file ended early");
    }
    if (status.ok()) status = to.Write(toOffset + done, buffer.data(), piece);
    if (!status.ok()) return status;
    if (hash) hash->Add(buffer.data(), piece);
    done += static_cast<uint32_t>(piece);
    // Whoever is told the progress should not wait for the whole region to
    // reach the disk at once at the end (880 MB at ten million entries):
    // it goes out as it is written.
    if (progress && done % kSyncEvery == 0) status = to.Sync();
    if (!status.ok()) return status;
    if (progress && !progress(done, length)) {
      return Status::Error(Status::Code::kCancelled, "Cancelled");
    }
  }
  return Status::Ok();
}

Status RollbackJournal::Create(File& tm, uint32_t tmLength, uint32_t savedIndexOffset,
                               uint32_t permissions, const Progress& progress) {
  file_.reset();
  head_.reset();
  std::unique_ptr<File> journal;
  Status status = env_->CreateNewFile(path_, permissions, &journal);
  if (!status.ok()) return status;

  Head head;
  head.originalLength = tmLength;
  head.headerLength = std::min(kTmHeaderSize, tmLength);
  head.regionOffset = savedIndexOffset;
  head.regionLength =
      savedIndexOffset < tmLength ? tmLength - savedIndexOffset : 0;
  uint8_t bytes[kHeadSize];
  Hasher checksum;
  status = Fingerprint(tm, savedIndexOffset, &head.fingerprint);
  if (status.ok()) {
    // The magic goes first, the checksum that completes the journal last.
    head.Encode(bytes);
    checksum.Add(bytes + kChecksummedFrom, kHeadSize - kChecksummedFrom);
    status = journal->Write(0, bytes, kHeadSize);
  }
  if (status.ok()) {
    status = CopyRegion(tm, 0, *journal, kHeadSize, head.headerLength, &checksum);
  }
  if (status.ok()) {
    status = CopyRegion(tm, head.regionOffset, *journal, head.RegionStart(),
                        head.regionLength, &checksum, progress);
  }
  // The saved bytes are on the disk before the checksum that says they are
  // whole: a journal with a checksum was complete.
  if (status.ok()) status = journal->Sync();
  if (status.ok()) {
    head.checksum = checksum.Value64();
    if (head.checksum == 0) head.checksum = 1;  // 0 means "not yet complete"
    head.Encode(bytes);
    status = journal->Write(0, bytes, kHeadSize);
  }
  if (status.ok()) status = journal->Sync();
  journal.reset();
  if (status.ok()) status = env_->SyncFolderOf(path_);
  if (!status.ok()) env_->DeleteFile(path_);
  return status;
}

RollbackJournal::Finding RollbackJournal::Inspect() {
  file_.reset();
  head_.reset();
  savedHeader_.clear();
  why_ = Status::Ok();
  FileInfo info;
  Status status = env_->Stat(path_, false, &info);
  // No file can have a name too long for the file system.
  if (status.code() == Status::Code::kNotFound ||
      status.code() == Status::Code::kNameTooLong) {
    return Finding::kNone;
  }
  if (status.ok()) status = env_->OpenFile(path_, false, false, &file_);
  uint8_t bytes[kHeadSize];
  size_t read = 0;
  if (status.ok()) status = file_->Read(0, kHeadSize, bytes, &read);
  if (!status.ok()) {
    file_.reset();
    why_ = status;
    return Finding::kUnreadable;
  }
  // A crash may have cut the journal anywhere, even inside its magic.
  if (read < sizeof kMagic) {
    return std::memcmp(bytes, kMagic, read) == 0 ? Finding::kIncomplete
                                                 : Finding::kNotOurs;
  }
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return Finding::kNotOurs;
  head_ = std::make_unique<Head>();
  head_->Decode(bytes);
  if (read < kHeadSize || head_->checksum == 0) return Finding::kIncomplete;
  if (!head_->Plausible(info.size) || !ChecksumHolds()) return Finding::kDamaged;
  return Finding::kComplete;
}

bool RollbackJournal::ReadSavedHeader() {
  savedHeader_.assign(head_->headerLength, 0);
  size_t read = 0;
  return file_->Read(kHeadSize, savedHeader_.size(), savedHeader_.data(), &read).ok() &&
         read == savedHeader_.size();
}

bool RollbackJournal::ReadableDespiteDamage() const {
  if (!head_ || !file_) return false;
  FileInfo info;
  return file_->Info(&info).ok() && head_->Plausible(info.size) &&
         savedHeader_.size() == head_->headerLength;
}

Status RollbackJournal::SetAside(std::string* aside) {
  file_.reset();
  head_.reset();
  Status status;
  for (int n = 1; n <= 100; ++n) {
    *aside = path_ + (n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
    status = env_->RenameFile(path_, *aside, false);
    if (status.code() != Status::Code::kExists) break;
  }
  if (status.ok()) env_->SyncFolderOf(path_);
  return status;
}

bool RollbackJournal::ChecksumHolds() {
  uint8_t bytes[kHeadSize];
  head_->Encode(bytes);
  Hasher checksum;
  checksum.Add(bytes + kChecksummedFrom, kHeadSize - kChecksummedFrom);
  if (!ReadSavedHeader()) return false;
  size_t read = 0;
  checksum.Add(savedHeader_.data(), savedHeader_.size());
  std::vector<uint8_t> buffer(std::min<size_t>(head_->regionLength, kChunk));
  for (uint32_t done = 0; done < head_->regionLength;) {
    const size_t piece = std::min<size_t>(head_->regionLength - done, kChunk);
    if (!file_->Read(head_->RegionStart() + done, piece, buffer.data(), &read)
             .ok() ||
        read != piece) {
      return false;
    }
    checksum.Add(buffer.data(), piece);
    done += static_cast<uint32_t>(piece);
  }
  const uint64_t value = checksum.Value64();
  return (value == 0 ? 1 : value) == head_->checksum;
}

RollbackJournal::Fit RollbackJournal::FitsTm(File& tm) {
  FileInfo info;
  uint64_t fingerprint = 0;
  if (!tm.Info(&info).ok() ||
      (head_->regionOffset > kTmHeaderSize && info.size < head_->regionOffset) ||
      !Fingerprint(tm, head_->regionOffset, &fingerprint).ok() ||
      fingerprint != head_->fingerprint) {
    return Fit::kForeign;
  }
  uint8_t now[kTmHeaderSize] = {};
  size_t read = 0;
  if (!tm.Read(0, kTmHeaderSize, now, &read).ok()) return Fit::kForeign;

  // The change may have written anything from R on, and cut the file short
  // of its old length (a save that leaves deleted entries' records out),
  // but its header only once it was saving: a header as saved means the
  // change was under way.
  const uint32_t saved = head_->headerLength;
  const bool headerAsSaved =
      read >= saved && std::memcmp(now, savedHeader_.data(), saved) == 0;
  if (saved == kTmHeaderSize && headerAsSaved && info.size >= head_->regionOffset) {
    return Fit::kRollBack;
  }
  if (saved < kTmHeaderSize && headerAsSaved && info.size <= kTmHeaderSize &&
      read < kTmHeaderSize) {
    return Fit::kRollBack;  // a new TM whose header was never completed
  }

  // A save writes the header last, after the index it describes is on the
  // disk: a whole new header of the same TM, describing a whole file, means
  // the save completed.
  TmHeader before, after;
  if (read < kTmHeaderSize || !DecodeTmHeader(now, &after)) return Fit::kForeign;
  const bool created = saved < kTmHeaderSize;
  if (!created) {
    DecodeTmHeader(savedHeader_.data(), &before);
    if (!SameTm(before, after)) return Fit::kForeign;
  }
  // Entries are only ever written behind the index as saved, so a save
  // never moves the index back (it may hold fewer entries, some deleted).
  const bool grew = created || after.indexOffset >= head_->regionOffset;
  const bool whole = after.entryCount >= 0 &&
                     static_cast<uint64_t>(after.indexOffset) + after.indexSize ==
                         info.size;
  return grew && whole ? Fit::kCommitted : Fit::kForeign;
}

Status RollbackJournal::RollBack(File& tm) {
  Status status = tm.Write(0, savedHeader_.data(), savedHeader_.size());
  if (status.ok()) {
    status = CopyRegion(*file_, head_->RegionStart(), tm, head_->regionOffset,
                        head_->regionLength, nullptr);
  }
  if (status.ok()) status = tm.Truncate(head_->originalLength);
  if (status.ok()) status = tm.Sync();
  return status;
}

Status RollbackJournal::ReadSaved(File& tm, uint64_t offset, size_t length,
                                  uint8_t* out, size_t* read) {
  *read = 0;
  const uint64_t end = std::min<uint64_t>(offset + length, head_->originalLength);
  if (offset >= end) return Status::Ok();
  const size_t wanted = static_cast<size_t>(end - offset);
  size_t fromTm = 0;
  Status status = tm.Read(offset, wanted, out, &fromTm);
  if (!status.ok()) return status;
  *read = fromTm;

  const uint64_t headerEnd = std::min<uint64_t>(end, head_->headerLength);
  if (offset < headerEnd) {
    std::memcpy(out, savedHeader_.data() + offset,
                static_cast<size_t>(headerEnd - offset));
    *read = std::max<size_t>(*read, static_cast<size_t>(headerEnd - offset));
  }
  const uint64_t regionStart = std::max<uint64_t>(offset, head_->regionOffset);
  if (head_->regionLength > 0 && regionStart < end) {
    size_t fromJournal = 0;
    status = file_->Read(head_->RegionStart() + (regionStart - head_->regionOffset),
                         static_cast<size_t>(end - regionStart),
                         out + (regionStart - offset), &fromJournal);
    if (!status.ok()) return status;
    if (regionStart - offset <= *read) {
      *read = static_cast<size_t>(regionStart - offset) + fromJournal;
    }
  }
  return Status::Ok();
}

uint32_t RollbackJournal::savedLength() const { return head_->originalLength; }

void RollbackJournal::Release() {
  file_.reset();
  head_.reset();
}

Status RollbackJournal::Delete() {
  file_.reset();
  const Status status = env_->DeleteFile(path_);
  // Should the deletion not reach the disk before a crash, the journal
  // comes back to a TM whose header the save rewrote, which the next Open
  // recognises as saved.
  if (status.ok()) env_->SyncFolderOf(path_);
  return status;
}
