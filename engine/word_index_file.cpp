#include "engine/word_index_file.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/byte_order.h"
#include "engine/hash.h"

namespace {

constexpr char kMagic[8] = {'T', 'v', 'W', 'o', 'r', 'd', 's', '1'};
// Of the KeyIndex, the stamp samples both ends and this many stretches of
// kStretch bytes between them.
constexpr uint32_t kEndSample = 4096;
constexpr uint32_t kStretches = 32;
constexpr uint32_t kStretch = 64;

// The checksum of a stored index, which may be hundreds of megabytes: it
// reads eight bytes at a time (as little-endian words, the same on every
// platform), each multiplied in and folded, and the last few through
// FNV-1a.
uint64_t Checksum(const uint8_t* bytes, size_t length) {
  uint64_t sum = 0x9E3779B97F4A7C15u ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    sum = (sum ^ DecodeU64(bytes + i)) * 0xBF58476D1CE4E5B9u;
    sum ^= sum >> 31;
  }
  return sum ^ Hasher().Add(bytes + i, length - i).Value64();
}

// Whether the file at `path` begins as a stored word index does.
bool IsStoredWordIndex(Env* env, const std::string& path) {
  std::unique_ptr<File> file;
  if (!env->OpenFile(path, false, false, &file).ok()) return false;
  uint8_t magic[sizeof kMagic];
  size_t read = 0;
  return file->Read(0, sizeof magic, magic, &read).ok() && read == sizeof magic &&
         std::equal(kMagic, kMagic + sizeof kMagic, magic);
}

bool StartsWithMagic(const std::string& bytes) {
  return bytes.size() >= sizeof kMagic && std::equal(kMagic, kMagic + sizeof kMagic, bytes.data());
}

Status ReadWhole(Env* env, const std::string& path, std::string* bytes) {
  std::unique_ptr<File> file;
  Status status = env->OpenFile(path, false, false, &file);
  FileInfo info;
  if (status.ok()) status = file->Info(&info);
  if (!status.ok()) return status;
  bytes->resize(info.size);
  size_t read = 0;
  status = file->Read(0, bytes->size(), reinterpret_cast<uint8_t*>(&(*bytes)[0]), &read);
  bytes->resize(read);
  return status;
}

}  // namespace

std::string WordIndexPathFor(const std::string& canonicalTmPath) {
  return canonicalTmPath + "-words";
}

std::string WordIndexStamp(const TmHeader& savedHeader, const KeyIndex& keys) {
  uint8_t header[kTmHeaderSize];
  EncodeTmHeader(savedHeader, header);
  std::string stamp(reinterpret_cast<const char*>(header), sizeof header);
  AppendU64(&stamp, static_cast<uint64_t>(savedHeader.indexOffset) + savedHeader.indexSize);
  const uint32_t size = keys.size();
  AppendU32(&stamp, size);
  Hasher sample;
  sample.Add(keys.data(), std::min(size, kEndSample));
  if (size > 2 * kEndSample) {
    const uint32_t between = size - 2 * kEndSample - kStretch;
    for (uint32_t i = 0; i < kStretches; ++i) {
      const uint64_t at = kEndSample + static_cast<uint64_t>(between) * i / (kStretches - 1);
      sample.Add(keys.data() + at, kStretch);
    }
  }
  if (size > kEndSample) {
    const uint32_t from = std::max(size - kEndSample, kEndSample);
    sample.Add(keys.data() + from, size - from);
  }
  AppendU64(&stamp, sample.Value64());
  return stamp;
}

bool LoadWordIndex(Env* env, const std::string& path, const std::string& stamp,
                   uint32_t records, uint32_t keysSize, WordIndex* index) {
  index->Clear();
  std::string bytes;
  if (!ReadWhole(env, path, &bytes).ok()) return false;
  const size_t head = sizeof kMagic + 4 + stamp.size();
  if (!StartsWithMagic(bytes) || bytes.size() < head + 8) return false;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (DecodeU32(data + sizeof kMagic) != stamp.size() ||
      bytes.compare(sizeof kMagic + 4, stamp.size(), stamp) != 0) {
    return false;
  }
  const size_t imageEnd = bytes.size() - 8;
  if (DecodeU64(data + imageEnd) != Checksum(data, imageEnd)) return false;
  return index->LoadImage(data + head, imageEnd - head, records, keysSize);
}

Status StoreWordIndex(Env* env, const std::string& path, const std::string& stamp,
                      const WordIndex& index) {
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
  AppendU64(&bytes, Checksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));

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
