// FileTm: a TranslationMemory kept in one TM file (.vrx), through the
// file engine (TmStore, tm_store.h).
//
// An entry's ID is where its record lies in the file, with the number of
// compactions the file had when the ID was given: a record never moves
// while others are added, edited or deleted, and an edit writes the entry
// anew (a new ID). A compaction moves every record, but not their IDs: for
// as long as this FileTm is open, an entry keeps the ID it had before, so
// that a list of hits or search results stays good across it. Another
// FileTm (another session) cannot tell where the records went and refuses
// those IDs (not found) rather than take them for other entries.
//
// Commit saves the TM and then compacts it when its dead bytes are worth
// it (TmEngine::WorthCompacting: more dead bytes than live ones, and at
// least 64 KB), so that a TM never grows much beyond twice what it holds
// and a compaction's copying costs no more than the edits that made it
// necessary.

#ifndef TARVENNA_ENGINE_FILE_TM_H_
#define TARVENNA_ENGINE_FILE_TM_H_

#include <memory>
#include <string>
#include <vector>

#include "engine/tm_store.h"
#include "engine/translation_memory.h"

class FileTm : public TranslationMemory {
 public:
  // A closed TM on `env` (null: the platform's own file system).
  explicit FileTm(Env* env = nullptr);

  // Opens or makes the TM file at `path` as `options` say.
  OpenResult Open(const std::string& path, const TmOpenOptions& options);
  void Close();

  // The file engine, for what only a TM file has.
  TmStore& store() { return store_; }
  const TmStore& store() const { return store_; }

  // Rewrites the file without the bytes of deleted and edited entries (see
  // TmEngine::Compact). Commits first.
  bool Compact();

  const std::string& Name() const override { return store_.Path(); }
  const TmInfo& Info() const override;
  bool IsOpen() const override { return store_.IsOpen(); }
  int32_t EntryCount() const override {
    return headerEntries_ >= 0 ? headerEntries_ : store_.EntryCount();
  }
  bool IsWritable() const override { return store_.IsOpen() && !store_.IsReadOnly(); }
  Env* env() const override { return store_.env(); }

  bool PrepareQueries(const LoadProgress& progress = LoadProgress()) override {
    return store_.PrepareQueries(progress);
  }
  std::vector<TmHit> Query(const std::string& text, const QueryOptions& options) override;
  std::unique_ptr<TmIterator> NewIterator() override;
  std::unique_ptr<TmIterator> Search(const SearchFilter& filter) override;
  bool Get(EntryId id, TmEntry* entry) override;

  AddOutcome Add(const TmEntry& entry, EntryId* id = nullptr) override;
  ChangeOutcome Update(EntryId id, const TmEntry& entry, EntryId* updated = nullptr) override;
  ChangeOutcome Delete(EntryId id) override;
  bool Commit() override;
  bool Rollback() override;
  void SetChangeProgress(LoadProgress progress) override;
  bool HasUncommittedChanges() const override { return store_.HasUnsavedChanges(); }

  const TmFailure& LastFailure() const override { return store_.LastFailure(); }
  const std::string& SetAsideJournal() const override { return store_.SetAsideJournal(); }

  // The ID of the entry whose record lies at `offset` now.
  EntryId IdAt(int32_t offset) const;
  // Where the entry `id` names lies now; -1 when nowhere.
  int32_t OffsetOf(EntryId id) const;

 private:
  OpenResult OpenWithProgressSet(const std::string& path, const TmOpenOptions& options);
  class Iterator;

  // The ID a record at `offset` would have if written now.
  EntryId NaturalId(int32_t offset) const;

  TmStore store_;
  mutable TmInfo info_;
  // The records a compaction in this session moved, with the IDs they keep:
  // both ascending, as a compaction keeps the records' order and IDs grow
  // with it.
  std::vector<uint32_t> movedPositions_;
  std::vector<EntryId> movedIds_;
  // The entry count of a TM opened for its header alone; -1 otherwise.
  int32_t headerEntries_ = -1;
};

#endif  // TARVENNA_ENGINE_FILE_TM_H_
