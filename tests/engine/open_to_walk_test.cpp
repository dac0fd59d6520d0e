// A TM opened for a walk over every entry (an export) holds a slice of its
// key index, not the whole: it walks exactly the entries a TM loaded whole
// walks, as they were when it was opened whatever a writer saves meanwhile,
// refuses a damaged key index as a load does, and does without the copy
// where no temporary file can be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/byte_order.h"
#include "engine/key_record_stream.h"
#include "engine/test_peers.h"
#include "engine/tm_format.h"
#include "tests/engine/random_query_text.h"
#include "tests/engine/tm_fixture.h"

namespace {

// The entry a walk stands at, as a line: ID, texts and key words.
std::string LineOf(const TmIterator& it) {
  return it.id().ToString() + " " + it.entry().source + " = " + it.entry().target + " [" +
         it.keyWords() + "]";
}

// Every entry a walk gives, one line each.
std::vector<std::string> Walked(std::unique_ptr<TmIterator> it) {
  std::vector<std::string> lines;
  for (; it->Valid(); it->Next()) lines.push_back(LineOf(*it));
  EXPECT_TRUE(it->status().ok()) << it->status().message();
  return lines;
}

// A temporary file whose writes fail once it holds a megabyte: a full disk.
class FillingFile : public File {
 public:
  explicit FillingFile(std::unique_ptr<File> file) : file_(std::move(file)) {}
  Status Read(uint64_t offset, size_t length, uint8_t* out, size_t* read) override {
    return file_->Read(offset, length, out, read);
  }
  Status Write(uint64_t offset, const uint8_t* data, size_t length) override {
    if (offset + length > (1u << 20)) return Status::Error(Status::Code::kNoSpace, "Full");
    return file_->Write(offset, data, length);
  }
  Status Sync() override { return file_->Sync(); }
  Status Truncate(uint64_t length) override { return file_->Truncate(length); }
  Status Info(FileInfo* info) override { return file_->Info(info); }
  Status Lock(LockSlot slot, LockKind kind) override { return file_->Lock(slot, kind); }
  void Unlock(LockSlot slot) override { file_->Unlock(slot); }

 private:
  std::unique_ptr<File> file_;
};

// Temporary files that cannot be made, or fill up.
class TemporaryFilesEnv : public EnvWrapper {
 public:
  enum class Kind { kNone, kFilling };
  explicit TemporaryFilesEnv(Kind kind) : EnvWrapper(Env::Default()), kind_(kind) {}
  Status NewTemporaryFile(std::unique_ptr<File>* file) override {
    if (kind_ == Kind::kNone) return Status::Error(Status::Code::kNoPermission, "None here");
    std::unique_ptr<File> real;
    const Status status = target()->NewTemporaryFile(&real);
    if (status.ok()) file->reset(new FillingFile(std::move(real)));
    return status;
  }

 private:
  Kind kind_;
};

class OpenToWalkTest : public TmFixture {
 protected:
  void SetUp() override {
    TmFixture::SetUp();
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
      ASSERT_EQ(Add(RandomQueryText(random, 40), "t" + std::to_string(i)), AddOutcome::kAdded);
    }
    ASSERT_TRUE(store_.SaveIndex());
    // Longer than a slice of the copy.
    ASSERT_GT(store_.IndexSize(), 1u << 20);
  }

  OpenResult OpenWalker(FileTm* walker, bool toWalk = true, bool toQuery = false) {
    TmOpenOptions options;
    options.toWalk = toWalk;
    options.toQuery = toQuery;
    return walker->Open(path_, options);
  }

  std::vector<std::string> WalkedWhole() {
    FileTm whole;
    EXPECT_EQ(OpenWalker(&whole, false), OpenResult::kOpened);
    return Walked(whole.NewIterator());
  }
};

TEST_F(OpenToWalkTest, EveryWayOfOpeningWalksTheSameEntries) {
  // Edited and deleted entries leave the key index other than appended.
  for (const TmHit& hit : tm_.Query("the", QueryOptions{1, true})) {
    if (hit.id.value() % 7 == 0) {
      ASSERT_EQ(tm_.Delete(hit.id), ChangeOutcome::kDone);
    } else if (hit.id.value() % 7 == 1) {
      TmEntry entry;
      ASSERT_TRUE(tm_.Get(hit.id, &entry));
      entry.target += " edited";
      ASSERT_EQ(tm_.Update(hit.id, entry), ChangeOutcome::kDone);
    }
  }
  ASSERT_TRUE(tm_.Commit());
  const std::vector<std::string> expected = WalkedWhole();
  ASSERT_GT(expected.size(), 15000u);

  for (bool toQuery : {false, true}) {
    SCOPED_TRACE(toQuery ? "opened to query" : "opened to walk");
    FileTm tm;
    ASSERT_EQ(OpenWalker(&tm, !toQuery, toQuery), OpenResult::kOpened);
    EXPECT_EQ(Walked(tm.NewIterator()), expected);
    if (!toQuery) {
      EXPECT_EQ(TmEngineTestPeer::KeyBytesInMemory(tm.store()), 0u);
    }
    // Anything else reads the whole key index, and answers as before.
    SearchFilter filter;
    filter.source.text = "the";
    FileTm whole;
    ASSERT_EQ(OpenWalker(&whole, false), OpenResult::kOpened);
    EXPECT_EQ(Walked(tm.Search(filter)), Walked(whole.Search(filter)));
    const std::vector<TmHit> hits = tm.Query("the first word", QueryOptions{50, false});
    ASSERT_EQ(hits.size(), whole.Query("the first word", QueryOptions{50, false}).size());
    TmEntry entry;
    for (const TmHit& hit : hits) EXPECT_TRUE(tm.Get(hit.id, &entry));
    EXPECT_EQ(Walked(tm.NewIterator()), expected);
  }
}

// A save lets the next change write its entries over the key index it
// replaced: a walk that read the key index from the TM as it went would
// read those entries as key records.
TEST_F(OpenToWalkTest, SavesDuringTheWalkChangeNothingOfIt) {
  const std::vector<std::string> expected = WalkedWhole();
  FileTm walker;
  ASSERT_EQ(OpenWalker(&walker), OpenResult::kOpened);
  std::vector<std::string> lines;
  std::unique_ptr<TmIterator> it = walker.NewIterator();
  std::mt19937 random(12);
  for (int save = 0; save < 3; ++save) {
    for (int i = 0; i < 1000 && it->Valid(); ++i, it->Next()) {
      lines.push_back(LineOf(*it));
    }
    for (const TmHit& hit : tm_.Query(RandomQueryText(random, 3), QueryOptions{1, true})) {
      ASSERT_EQ(tm_.Delete(hit.id), ChangeOutcome::kDone);
    }
    for (int i = 0; i < 4000; ++i) Add(RandomQueryText(random, 9), "new");
    ASSERT_TRUE(tm_.Commit());
  }
  const std::vector<std::string> rest = Walked(std::move(it));
  lines.insert(lines.end(), rest.begin(), rest.end());
  EXPECT_EQ(lines, expected);
}

TEST_F(OpenToWalkTest, ADamagedKeyIndexIsRefusedAsALoadRefusesIt) {
  store_.Close();
  const Bytes sound = ReadBytes(path_);
  TmHeader header;
  ASSERT_TRUE(DecodeTmHeader(sound.data(), &header));
  struct Damage {
    const char* what;
    std::function<void(Bytes&)> make;
  };
  const Damage damages[] = {
      {"a count one too many",
       [&](Bytes& bytes) {
         TmHeader wrong = header;
         ++wrong.entryCount;
         EncodeTmHeader(wrong, bytes.data());
       }},
      {"an entry behind the key index",
       [&](Bytes& bytes) { EncodeU32(&bytes[header.indexOffset], header.indexOffset + 8); }},
      {"the last record cut short",
       [&](Bytes& bytes) { bytes[header.indexOffset + header.indexSize - 1] = 'x'; }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    Bytes bytes = sound;
    damage.make(bytes);
    WriteBytes(path_, bytes);
    FileTm whole, walker;
    ASSERT_EQ(OpenWalker(&whole, false), OpenResult::kDamaged);
    EXPECT_EQ(OpenWalker(&walker), OpenResult::kDamaged);
  }
}

TEST_F(OpenToWalkTest, WithoutATemporaryFileTheKeyIndexIsLoadedWhole) {
  const std::vector<std::string> expected = WalkedWhole();
  for (auto kind : {TemporaryFilesEnv::Kind::kNone, TemporaryFilesEnv::Kind::kFilling}) {
    SCOPED_TRACE(kind == TemporaryFilesEnv::Kind::kNone ? "none" : "a full disk");
    TemporaryFilesEnv env(kind);
    FileTm walker(&env);
    ASSERT_EQ(OpenWalker(&walker), OpenResult::kOpened);
    EXPECT_EQ(Walked(walker.NewIterator()), expected);
  }
}

// A key record as a line: where it lies, its entry and its words.
std::string LineOf(const KeyRecord& record) {
  return std::to_string(record.start) + "-" + std::to_string(record.end) + " " +
         std::to_string(record.entryOffset) + " " + record.JoinedWords();
}

// Records of every length, through buffers shorter than some of them: the
// same records, at the same positions, as the block read in place.
TEST(KeyRecordStreamTest, ReadsTheRecordsOfABlockThroughAnyBuffer) {
  Bytes block;
  std::mt19937 random(3);
  for (int i = 0; i < 300; ++i) {
    AppendU32(block, static_cast<uint32_t>(i + 100));
    const int words = i % 7;
    for (int w = 0; w < words; ++w) {
      block.insert(block.end(), 1 + random() % (i % 50 == 0 ? 200 : 12), 'a' + w);
      block.push_back(0);
    }
    block.push_back(0);
  }
  const uint32_t whole = static_cast<uint32_t>(block.size());
  block.insert(block.end(), {1, 0, 0, 0, 'c', 'u', 't'});  // a record cut short
  std::vector<std::string> expected;
  KeyRecord record;
  for (uint32_t start = 0; ParseKeyRecord(block.data(), whole, start, &record);
       start = record.end) {
    expected.push_back(LineOf(record));
  }
  for (size_t buffer : {16u, 17u, 100u, 4096u}) {
    SCOPED_TRACE(buffer);
    KeyRecordStream stream(
        [&](uint64_t at, size_t length, uint8_t* out, size_t* read) {
          *read = std::min<size_t>(length, block.size() - at);
          std::copy_n(block.data() + at, *read, out);
          return Status::Ok();
        },
        static_cast<uint32_t>(block.size()), buffer);
    std::vector<std::string> streamed;
    while (stream.Next(&record)) {
      streamed.push_back(LineOf(record));
    }
    EXPECT_TRUE(stream.status().ok());
    EXPECT_EQ(streamed, expected);
  }
  KeyRecordStream failing(
      [](uint64_t, size_t, uint8_t*, size_t*) { return Status::Error(Status::Code::kIoError, "x"); },
      whole);
  EXPECT_FALSE(failing.Next(&record));
  EXPECT_FALSE(failing.status().ok());
}

}  // namespace
