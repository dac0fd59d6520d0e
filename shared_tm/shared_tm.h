// SharedTm: a TranslationMemory kept in a PostgreSQL database, which a
// team reads and fills at the same time (addresses: shared_tm_address.h,
// tables: shared_tm_schema.h).
//
// The database stores the entries and finds a query's candidates by their
// words; this program scores them with the engine's own scoring, so that
// the same entries give the same hits, scores and order as a TM file:
//
// - The query's distinct key words are looked up rarest first, as a TM
//   file's word index does: the most common ones are left out while,
//   together, they could not bring any entry to the threshold, so an entry
//   that holds none of the others is no hit. Entries whose word count
//   cannot reach the threshold for any number of common words are not
//   fetched.
// - Equal hits are ordered as in a TM file: fewer words first, then the
//   later addition first.
//
// Changes are one transaction from the first change to Commit or Rollback:
// other programs see none of them before Commit and all of them after, and
// a failure on the way (the connection lost, a refusal) takes them all
// back. The changes of one TM take turns (a lock held from the first
// change to its end, so that two imports never deadlock on each other's
// rows); readers never wait for writers. Adding an entry that another
// program added at the same moment leaves one of them: the database keeps
// text pairs unique. An entry's ID is its row's; an edit keeps it.
//
// A change that adds many entries (an import) sends them by COPY in
// batches once it has added a few hundred one by one (bulk_entries.h); any
// statement that reads entries sends the batch first.
//
// Who changed what: each entry records when and by whom (the database
// role, or the name set with SetUserName) it was made and last changed.

#ifndef TARVENNA_SHARED_TM_SHARED_TM_H_
#define TARVENNA_SHARED_TM_SHARED_TM_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/source_key.h"
#include "engine/translation_memory.h"
#include "shared_tm/bulk_entries.h"
#include "shared_tm/pg_connection.h"

class SharedTm : public TranslationMemory {
 public:
  SharedTm() = default;
  ~SharedTm() override;

  // Opens the TM `address` names, as `options` say (createIfMissing makes
  // it with `options.forNew`; replaceExisting empties one that is there).
  OpenResult Open(const std::string& address, const TmOpenOptions& options);

  // The name recorded as who makes the changes from now on; empty: the
  // database role.
  void SetUserName(const std::string& name) { userName_ = name; }
  // Where a query's rarest words are held by more entries than this, it
  // looks for entries holding two of a few more instead (candidate_query.h).
  // For tuning and tests; the default suits TMs of any size.
  void SetPairLookupAbove(long long entries) { pairLookupAbove_ = entries; }

  const std::string& Name() const override { return address_; }
  const TmInfo& Info() const override { return info_; }
  bool IsOpen() const override { return connection_ != nullptr; }
  int32_t EntryCount() const override { return entryCount_; }
  bool IsWritable() const override { return IsOpen() && writable_; }
  Env* env() const override { return env_; }

  std::vector<TmHit> Query(const std::string& text, const QueryOptions& options) override;
  std::unique_ptr<TmIterator> NewIterator() override;
  std::unique_ptr<TmIterator> Search(const SearchFilter& filter) override;
  bool Get(EntryId id, TmEntry* entry) override;

  AddOutcome Add(const TmEntry& entry, EntryId* id = nullptr) override;
  AddOutcome AddWithHistory(const TmEntry& entry, const EntryHistory& history,
                            EntryId* id = nullptr) override;
  bool History(EntryId id, EntryHistory* history) override;
  ChangeOutcome Update(EntryId id, const TmEntry& entry, EntryId* updated = nullptr) override;
  ChangeOutcome Delete(EntryId id) override;
  bool Commit() override;
  bool Rollback() override;
  bool HasUncommittedChanges() const override { return inTransaction_; }

  const TmFailure& LastFailure() const override { return failure_; }
  const std::string& SetAsideJournal() const override { return noJournal_; }

  // For the iterator: one page of entries in the order they were added,
  // after `afterOrder`.
  struct Row {
    EntryId id;
    long long order = 0;
    TmEntry entry;
    EntryHistory history;
  };
  bool ReadPage(long long afterOrder, size_t count, std::vector<Row>* rows, Status* status);
  KeyRules keyRules() const { return rules_; }

 private:
  struct Scored {
    float score;
    int32_t keyWordCount;
    long long order;
    EntryId id;
  };

  bool FindOrMakeTm(const TmOpenOptions& options, OpenResult* result);
  bool ReadRow(EntryId id, Row* row);
  bool Refresh();
  bool BeginChange();
  // A failed statement inside a change: the server took the whole change
  // back, and so does this TM.
  void Abandon(const PgResult& result);
  bool CheckTexts(const TmEntry& entry);
  std::vector<PgParam> EntryParams(const TmEntry& entry, const SourceKey& key);
  std::vector<std::string> WordElements(const std::vector<KeyWord>& words) const;
  std::vector<Scored> SourceHits(const std::string& text, const QueryOptions& options,
                                 float minimum);
  std::map<std::string, long long> WordFrequencies(const std::vector<std::string>& elements);
  std::vector<Scored> TargetHits(const std::string& text, const QueryOptions& options);
  void CountWords(const std::string& source, int delta);
  bool AddInBulk(const TmEntry& entry, const EntryHistory& history, const SourceKey& key,
                 AddOutcome* outcome);
  // Sends what BulkEntries holds; false (the change abandoned) on failure.
  bool FlushBulk();
  void EndChange();
  void TidyAfterLargeChange();
  void FlushWordCounts();
  std::string ChangedBy() const;

  std::unique_ptr<PgConnection> connection_;
  std::string address_;
  TmInfo info_;
  KeyRules rules_ = KeyRules::kBytes;
  std::string tmId_;
  bool writable_ = false;
  bool inTransaction_ = false;
  int32_t entryCount_ = 0;
  int32_t committedCount_ = 0;
  std::string userName_;
  long long pairLookupAbove_ = 2000;
  // Words whose entry counts this change raised or lowered, by element.
  std::map<std::string, long long> wordDeltas_;
  // The adds of this change so far, and those waiting to go by COPY.
  int32_t addsThisChange_ = 0;
  BulkEntries bulk_;
  TmFailure failure_;
  std::string noJournal_;
  Env* env_ = nullptr;
};

#endif  // TARVENNA_SHARED_TM_SHARED_TM_H_
