// A TM file may use all the 4 GiB its unsigned 32-bit positions address.
// The files here are sparse: their entries lie beyond a hole of more than
// 2 GiB that takes no room on the disk, as the bytes of entries long since
// deleted would.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/byte_order.h"
#include "engine/file_tm.h"
#include "engine/tm_format.h"
#include "res/failure_texts.h"
#include "tests/engine/tm_fixture.h"

namespace {

class LargeTmTest : public testing::Test {
 protected:
  // Writes a TM whose one entry (source and target as given) lies at
  // `position`, everything before it but the header a hole.
  void WriteTmWithEntryAt(uint32_t position, const std::string& source,
                          const std::string& target) {
    // The entry's record and key record as the engine writes them.
    const std::string small = dir_.File("small.vrx");
    {
      TmStore store;
      ASSERT_EQ(store.Open(small.c_str(), false, "EN-US", "FR-FR", "windows-1252"),
                OpenResult::kOpened);
      ASSERT_EQ(store.AddEntry(source.c_str(), target.c_str(), "", "", -1, -1, -1, -1),
                AddOutcome::kAdded);
      ASSERT_TRUE(store.SaveIndex());
    }
    const Bytes bytes = ReadBytes(small);
    TmHeader header;
    ASSERT_TRUE(DecodeTmHeader(bytes.data(), &header));
    Bytes record(bytes.begin() + kTmHeaderSize, bytes.begin() + header.indexOffset);
    Bytes keys(bytes.begin() + header.indexOffset, bytes.end());
    EncodeU32(keys.data(), position);
    header.indexOffset = position + static_cast<uint32_t>(record.size());

    uint8_t head[kTmHeaderSize];
    EncodeTmHeader(header, head);
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(head, 1, sizeof head, file);
    ASSERT_EQ(fseeko(file, static_cast<off_t>(position), SEEK_SET), 0);
    std::fwrite(record.data(), 1, record.size(), file);
    std::fwrite(keys.data(), 1, keys.size(), file);
    ASSERT_EQ(std::fclose(file), 0);
  }

  std::unique_ptr<TranslationMemory> Open() {
    TmOpenOptions options;
    options.writable = true;
    std::unique_ptr<TranslationMemory> tm;
    EXPECT_EQ(TranslationMemory::Open(path_, options, &tm), OpenResult::kOpened);
    return tm;
  }

  static TmEntry Pair(const std::string& source, const std::string& target) {
    TmEntry entry;
    entry.source = source;
    entry.target = target;
    return entry;
  }

  static TmHit Best(TranslationMemory& tm, const std::string& text) {
    QueryOptions options;
    options.threshold = 100;
    const std::vector<TmHit> hits = tm.Query(text, options);
    EXPECT_EQ(hits.size(), 1u) << text;
    return hits.empty() ? TmHit() : hits.front();
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("large.vrx");
};

TEST_F(LargeTmTest, EntriesBeyondTwoGigabytesAreFoundChangedAndKept) {
  WriteTmWithEntryAt(0x80000010u, "Open the file", "Ouvrir le fichier");
  {
    std::unique_ptr<TranslationMemory> tm = Open();
    ASSERT_TRUE(tm);
    const TmHit far = Best(*tm, "Open the file");
    TmEntry entry;
    ASSERT_TRUE(tm->Get(far.id, &entry));
    EXPECT_EQ(entry.target, "Ouvrir le fichier");
    EXPECT_EQ(tm->Add(Pair("Close the window", "Fermer la fen\xEAtre")), AddOutcome::kAdded);
    ASSERT_TRUE(tm->Commit());
  }
  std::unique_ptr<TranslationMemory> tm = Open();
  ASSERT_TRUE(tm);
  EXPECT_EQ(tm->EntryCount(), 2);
  EntryId changed;
  ASSERT_EQ(tm->Update(Best(*tm, "Open the file").id,
                       Pair("Open the file", "Ouvre le fichier"), &changed),
            ChangeOutcome::kDone);
  ASSERT_EQ(tm->Delete(Best(*tm, "Close the window").id), ChangeOutcome::kDone);
  ASSERT_TRUE(tm->Commit());
  tm.reset();

  tm = Open();
  ASSERT_TRUE(tm);
  std::vector<std::string> targets;
  for (auto it = tm->NewIterator(); it->Valid(); it->Next()) targets.push_back(it->entry().target);
  EXPECT_EQ(targets, std::vector<std::string>{"Ouvre le fichier"});
  TmEntry entry;
  EXPECT_TRUE(tm->Get(changed, &entry));
  // Compacted, the entry moves below the hole and keeps its ID for the
  // session, as any entry does.
  auto& file = dynamic_cast<FileTm&>(*tm);
  ASSERT_TRUE(file.Compact());
  EXPECT_LT(file.store().IndexOffset(), 4096u);
  ASSERT_TRUE(tm->Get(changed, &entry));
  EXPECT_EQ(entry.target, "Ouvre le fichier");
}

// Where the next entry would take the file past 4 GiB, it is refused, said
// so, and the TM stays as it was.
TEST_F(LargeTmTest, ATmFullAtFourGigabytesSaysSoAndStaysWhole) {
  WriteTmWithEntryAt(0xFFFFFF00u, "Open the file", "Ouvrir le fichier");
  std::unique_ptr<TranslationMemory> tm = Open();
  ASSERT_TRUE(tm);
  EXPECT_EQ(tm->Add(Pair("Close the window", std::string(300, 'x'))), AddOutcome::kError);
  EXPECT_EQ(tm->LastFailure().cause, TmFailure::Cause::kTmFull);
  EXPECT_NE(ChangeFailureText(tm->LastFailure()).find("4 GB"), std::string::npos)
      << ChangeFailureText(tm->LastFailure());
  tm.reset();
  tm = Open();
  ASSERT_TRUE(tm);
  EXPECT_EQ(tm->EntryCount(), 1);
  EXPECT_EQ(Best(*tm, "Open the file").percent, 100);
}

}  // namespace
