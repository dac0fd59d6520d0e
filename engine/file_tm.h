// FileTm: a TranslationMemory kept in one TM file (.vrx), through the
// file engine (TmStore, tm_store.h).
//
// An entry's ID is where its record lies in the file, with the number of
// compactions the file had when the ID was given: a record never moves
// while others are added, edited or deleted, and an edit writes the entry
// anew (a new ID). A compaction moves every record; IDs given before it
// keep naming their entries for as long as this FileTm is open, and are
// refused (not found) by another one, which cannot tell where they went.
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
  int32_t EntryCount() const override { return store_.EntryCount(); }
  bool IsWritable() const override { return store_.IsOpen() && !store_.IsReadOnly(); }
  Env* env() const override { return store_.env(); }

  std::vector<TmHit> Query(const std::string& text, const QueryOptions& options) override;
  std::unique_ptr<TmIterator> NewIterator() override;
  bool Get(EntryId id, TmEntry* entry) override;

  AddOutcome Add(const TmEntry& entry, EntryId* id = nullptr) override;
  ChangeOutcome Update(EntryId id, const TmEntry& entry, EntryId* updated = nullptr) override;
  ChangeOutcome Delete(EntryId id) override;
  bool Commit() override;
  bool Rollback() override;
  bool HasUncommittedChanges() const override { return store_.HasUnsavedChanges(); }

  const TmFailure& LastFailure() const override { return store_.LastFailure(); }
  const std::string& SetAsideJournal() const override { return store_.SetAsideJournal(); }

  // The ID of the entry whose record lies at `offset` now.
  EntryId IdAt(int32_t offset) const;
  // Where the entry `id` names lies now; -1 when nowhere.
  int32_t OffsetOf(EntryId id) const;

 private:
  class Iterator;

  // Where the records of one compaction went: old offsets, ascending, and
  // at the same places the new ones.
  struct Moves {
    std::vector<int32_t> from;
    std::vector<int32_t> to;
  };

  TmStore store_;
  mutable TmInfo info_;
  // By compaction since this FileTm opened the TM: where the records went.
  std::vector<Moves> moves_;
  uint32_t openedAtCompaction_ = 0;
};

#endif  // TARVENNA_ENGINE_FILE_TM_H_
