#include "engine/word_index_file.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/byte_order.h"
#include "engine/hash.h"

namespace {

constexpr char kMagic[8] = {'T', 'v', 'W', 'o', 'r', 'd', 's', '2'};
// What every version of the file begins with: one of an earlier version is
// ours to replace too.
constexpr size_t kFamily = 7;
// Of the KeyIndex, the stamp samples both ends and this many stretches of
// kStretch bytes between them.
constexpr uint32_t kEndSample = 4096;
constexpr uint32_t kStretches = 32;
constexpr uint32_t kStretch = 64;

// Whether the file at `path` begins as a stored word index does.
bool IsStoredWordIndex(Env* env, const std::string& path) {
  std::unique_ptr<File> file;
  if (!env->OpenFile(path, false, false, &file).ok()) return false;
  uint8_t magic[sizeof kMagic];
  size_t read = 0;
  return file->Read(0, sizeof magic, magic, &read).ok() && read == sizeof magic &&
         std::equal(kMagic, kMagic + kFamily, magic);
}

}  // namespace

std::string WordIndexPathFor(const std::string& canonicalTmPath) {
  return canonicalTmPath + "-words";
}

std::string WordIndexStamp(const TmHeader& savedHeader, const KeyIndex& keys) {
  return WordIndexStamp(savedHeader, keys.size(),
                        [&keys](uint32_t at, uint32_t length, uint8_t* out) {
                          std::copy(keys.data() + at, keys.data() + at + length, out);
                          return true;
                        });
}

std::string WordIndexStamp(const TmHeader& savedHeader, uint32_t size,
                           const KeyIndexReader& read) {
  uint8_t header[kTmHeaderSize];
  EncodeTmHeader(savedHeader, header);
  std::string stamp(reinterpret_cast<const char*>(header), sizeof header);
  AppendU64(&stamp, static_cast<uint64_t>(savedHeader.indexOffset) + savedHeader.indexSize);
  AppendU32(&stamp, size);
  Hasher sample;
  std::vector<uint8_t> bytes;
  bool whole = true;
  const auto add = [&](uint32_t at, uint32_t length) {
    bytes.resize(length);
    whole = whole && read(at, length, bytes.data());
    sample.Add(bytes.data(), length);
  };
  add(0, std::min(size, kEndSample));
  if (size > 2 * kEndSample) {
    const uint32_t between = size - 2 * kEndSample - kStretch;
    for (uint32_t i = 0; i < kStretches; ++i) {
      add(static_cast<uint32_t>(kEndSample + static_cast<uint64_t>(between) * i /
                                                 (kStretches - 1)),
          kStretch);
    }
  }
  if (size > kEndSample) {
    const uint32_t from = std::max(size - kEndSample, kEndSample);
    add(from, size - from);
  }
  // A KeyIndex that could not be read matches no stored index.
  if (!whole) return std::string();
  AppendU64(&stamp, sample.Value64());
  return stamp;
}

bool MapWordIndex(Env* env, const std::string& path, const std::string& stamp,
                  uint32_t records, uint32_t keysSize, WordIndex* index) {
  index->Clear();
  if (stamp.empty()) return false;
  FileInfo info;
  std::unique_ptr<MappedFile> file;
  // A link or anything but a plain file is none of ours.
  if (!env->Stat(path, false, &info).ok() || !info.regular || info.symbolicLink ||
      !env->MapFile(path, &file).ok()) {
    return false;
  }
  const uint64_t imageStart = sizeof kMagic + 4 + stamp.size();
  const uint8_t* data = file->data();
  if (file->size() < imageStart || !std::equal(kMagic, kMagic + sizeof kMagic, data) ||
      DecodeU32(data + sizeof kMagic) != stamp.size() ||
      !std::equal(stamp.begin(), stamp.end(), data + sizeof kMagic + 4,
                  [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
    return false;
  }
  std::unique_ptr<MappedWordIndex> mapped =
      MappedWordIndex::Open(std::move(file), imageStart, records, keysSize);
  if (!mapped) return false;
  index->Map(std::move(mapped));
  return true;
}

Status StoreWordIndex(Env* env, const std::string& path, const std::string& stamp,
                      const WordIndex& index) {
  if (stamp.empty()) return Status::Error(Status::Code::kInvalidArgument, "no stamp");
  // Only a stored index of ours, or nothing, is replaced.
  FileInfo info;
  if (env->Stat(path, false, &info).ok() &&
      (!info.regular || info.symbolicLink || !IsStoredWordIndex(env, path))) {
    return Status::Error(Status::Code::kExists, "not a stored word index: " + path);
  }
  std::string bytes(kMagic, sizeof kMagic);
  AppendU32(&bytes, static_cast<uint32_t>(stamp.size()));
  bytes += stamp;
  index.AppendImage(&bytes);
  // A checksum of each page, so that a reader checks the pages it reads
  // only; and one of them all.
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::string sums;
  for (size_t page = 0; page < bytes.size(); page += MappedWordIndex::kPageSize) {
    AppendU64(&sums, WordIndexChecksum(data + page,
                                       std::min<size_t>(MappedWordIndex::kPageSize,
                                                        bytes.size() - page)));
  }
  AppendU64(&sums, WordIndexChecksum(reinterpret_cast<const uint8_t*>(sums.data()),
                                     sums.size()));
  bytes += sums;

  std::string temporary;
  std::unique_ptr<File> file;
  Status status = CreateFileBeside(env, path, 0, &temporary, &file);
  if (!status.ok()) return status;
  status = file->Write(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  file.reset();
  if (status.ok()) status = env->RenameFile(temporary, path, true);
  if (!status.ok()) env->DeleteFile(temporary);
  return status;
}
