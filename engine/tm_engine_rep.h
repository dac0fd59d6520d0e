// The inside of a TmEngine, shared by the files that implement it:
// tm_engine_rep.cpp (failures, reading the file, the state lock),
// stored_words.cpp (the word index, loaded or built, and stored),
// tm_change.cpp (journalled changes and saving), tm_open.cpp (opening,
// recovering and creating), tm_engine.cpp (closing, the walk, the
// accessors), add_entry.cpp and find_matches.cpp.

#ifndef TARVENNA_ENGINE_TM_ENGINE_REP_H_
#define TARVENNA_ENGINE_TM_ENGINE_REP_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/duplicate_index.h"
#include "engine/key_record.h"
#include "engine/env.h"
#include "engine/key_index.h"
#include "engine/key_index_spool.h"
#include "engine/pending_records.h"
#include "engine/record_table.h"
#include "engine/rollback_journal.h"
#include "engine/source_key.h"
#include "engine/tm_engine.h"
#include "engine/tm_format.h"
#include "engine/tm_match.h"
#include "engine/target_word_index.h"
#include "engine/word_index.h"

struct TmEngine::Rep {
  explicit Rep(Env* env) : env(env) {}

  // The bytes a TM is loaded from: the file itself, or the file as last
  // saved when a change is under way.
  struct SavedState {
    std::function<Status(uint64_t, size_t, uint8_t*, size_t*)> read;
    uint64_t length = 0;
  };
  // Under the state lock: how to read the TM as last saved now. False, the
  // TM closed with the failure recorded, where that cannot be told (a
  // journal not ours or unreadable).
  bool FindSavedStateNow(SavedState* state);
  // Loads the header and the whole KeyIndex from `state`, as Open does;
  // false, the TM closed with the failure recorded, for a damaged one.
  bool LoadKeysFrom(const SavedState& state);

  // Keys on demand (keys_on_demand.cpp): a TM opened to answer a query or
  // two reads the key records its queries score, rather than the whole
  // KeyIndex at Open. Everything else reads the KeyIndex through Keys(),
  // which loads it first. False where the TM could not be read.
  bool LoadDeferredKeys();
  KeyIndex& Keys() {
    if (keysDeferred) LoadDeferredKeys();
    return keys;
  }
  // Around a query: under the shared state lock, the TM as it is now. True
  // when its key records are to be read one by one (KeyRecordFromFile);
  // false when the KeyIndex is in memory (loaded now if the TM changed since
  // it was opened).
  bool BeginQuery();
  void EndQuery();
  bool KeyRecordFromFile(uint32_t start, KeyRecord* record);
  // Reads `length` bytes of the saved KeyIndex from `at`, within a query.
  bool ReadSavedKeys(uint32_t at, uint32_t length, uint8_t* out);
  // The stamp of the saved TM for its stored word index.
  std::string WordsStamp();

  // Spooled keys (spooled_keys.cpp): a TM opened for a walk over every
  // entry copies its KeyIndex at Open into a KeyIndexSpool, which the walk
  // reads a slice at a time, instead of into memory. False when no spool
  // could be made, and the KeyIndex is to be loaded as usual; otherwise
  // `result` says how Open ends (kOpened, kDamaged, kCancelled, kIoError
  // with `status`).
  bool SpoolKeys(const SavedState& state, const TmHeader& header, OpenResult* result,
                 Status* status);
  // Loads the KeyIndex from the spool, for whatever needs it whole.
  bool LoadSpooledKeys();

  // Records a failure and returns false, for `return Fail(...)`.
  bool Fail(TmFailure::Cause cause, const std::string& path = std::string(),
            const Status& status = Status::Ok());

  // The source key rules of the open TM, as its encoding chooses them.
  KeyRules keyRules() const { return KeyRulesFor(header.encodingName); }

  // Reads the file as it will be once the pending records are written.
  Status ReadAt(uint64_t offset, size_t length, uint8_t* out, size_t* read);
  bool ReadEntryAt(TmEntry& entry, int32_t offset);

  // Takes the state lock, waiting a bounded time for readers or a writer
  // that hold it; a writer holds the pending lock with it (see the .cpp).
  // kBusy when the wait ran out.
  Status LockState(LockKind kind);
  void UnlockState();
  Status WaitForLock(LockSlot slot, LockKind kind);

  // Before the first write over the TM as last saved: its journal.
  bool BeginChange();
  // Deletes a journal a completed save left behind (one damaged since is
  // set aside); false when it is not that, or cannot go. Under the state
  // lock.
  bool RemoveStaleJournal();
  // For a step of a change that walks the KeyIndex: tells changeProgress
  // that `done` of `whole` bytes are done, once a megabyte more is done
  // since `*told`. False when it says to stop.
  bool ChangeGoesOn(uint32_t done, uint32_t whole, uint32_t* told);
  // Writes the KeyIndex at `at`, without the dead records when `withDead`;
  // kCancelled when changeProgress stops it.
  Status WriteKeyIndex(uint32_t at, bool withDead);
  // Writes `length` bytes of it at `at`, `done` of `whole` before them.
  Status WriteKeyPiece(uint64_t at, const uint8_t* bytes, size_t length, uint64_t done,
                       uint64_t whole);
  // Puts the TM back at its last save, on disk and in memory; false when
  // the file could not be put back (the store is then closed).
  bool BackToLastSave();
  // A write the system refused ends the change: the TM goes back to its
  // last save, on disk and in memory. Returns false.
  bool AbandonChange(TmFailure::Cause cause, const Status& status);
  // Puts the TM back as the journal saved it and deletes the journal.
  Status RollBackFromJournal();
  // Forgets everything about the open TM.
  void Reset();

  // False, with the failure recorded, unless a TM is open for writing.
  bool CheckWritable();
  // What becomes of an entry to be added (or to replace the one whose
  // record starts at `except`), by its texts and `key`, the key of its
  // source; with kFine, `texts` holds its hash for the duplicate index.
  enum class Verdict { kFine, kRefused, kEmpty, kDuplicate };
  Verdict Examine(const TmEntry& entry, const SourceKey& key, uint32_t* texts,
                  uint32_t except);
  // Writes an entry found fine behind the last one, with its key record;
  // `offset` receives where. False when the TM failed (the change then
  // abandoned where a write was refused).
  bool Append(const TmEntry& entry, SourceKey& key, uint32_t texts, int32_t* offset);

  // Files every entry of the TM in the duplicate index, reading the file
  // once from start to end; false, the index left unbuilt, when
  // changeProgress stopped it.
  bool BuildDuplicateIndex();
  // Whether an entry with exactly these texts is stored already, other
  // than the one whose record starts at `except`.
  bool HoldsEntry(const char* source, const char* target, const char* type,
                  uint32_t textsHash, uint32_t except = UINT32_MAX);

  // The word index, ready for a query: loaded from the TM's stored one
  // (word_index_file.h) where that is the index of the TM as it is, else
  // built, and then stored when it is the index of the TM as saved.
  WordIndex& Words();
  // Maps the stored word index where it is that of the TM as saved.
  bool MapStoredWords();
  // The word index built from the KeyIndex (and stored), where the stored
  // one was found damaged.
  WordIndex& RebuildWords();
  // The word index in memory, for what reads it other than a query.
  WordIndex& WordsInMemory();
  // Stores the word index for the next process, when it is that of the TM
  // as saved; failing to is no failure of the TM.
  void StoreWords();
  // Whether the KeyIndex in memory is the one on the disk, record for
  // record: nothing added, deleted or edited since the last save.
  bool KeysAsSaved() const;
  // The stored word index's path, beside the TM's real file.
  const std::string& WordsPath();

  // The targets' word index, built from every entry when first needed.
  TargetWordIndex& TargetWords();
  // The table of records, built when first needed: a TM opened only to be
  // queried never needs it.
  RecordTable& Records();
  // Whether the record starting at `start` belongs to an entry deleted (or
  // edited) since the TM was opened.
  bool IsDeadAt(uint32_t start) const;
  bool IsDead(uint32_t record) const {
    return recordsBuilt && records.deadCount() > 0 && records.IsDead(record);
  }
  // The first live record at or after `start`.
  bool LiveRecordFrom(uint32_t start, KeyRecord* record) const;

  // Matching (find_matches.cpp): every record in turn, and one record.
  // FindBestMatches through the word index, every hit at `minimum` or
  // above that can be among the best `count` (all of them for 0).
  int32_t FindBestByWords(const char* text, const std::vector<KeyWord>& queryWords,
                          bool concordance, float minimum, size_t count,
                          TmMatchList& list);
  int32_t FindMatchesByScan(const char* text, int32_t threshold,
                            bool concordance, TmMatchList& list);
  bool AppendIfHit(const KeyRecord& record,
                   const std::vector<KeyWord>& queryWords, const char* text,
                   bool concordance, float minimum,
                   std::vector<KeyWord>& recordWords, TmMatchList& list);

  Env* env;
  std::unique_ptr<File> file;
  std::string path;         // as given to Open
  std::unique_ptr<RollbackJournal> journal;
  bool readOnly = false;
  bool headerOnly = false;   // Open loads the header alone (ReadHeader)
  LoadProgress loadProgress;  // told by Open as the KeyIndex is read
  LoadProgress changeProgress;  // told by the long steps of a change
  bool keysOnDemand = false;  // Open leaves the KeyIndex on the disk
  bool spoolKeys = false;     // Open copies the KeyIndex into `spool`
  bool keysDeferred = false;  // ... and it is not loaded yet
  std::unique_ptr<KeyIndexSpool> spool;  // while keysDeferred, if spooled
  uint64_t savedLength = 0;   // of the TM as loaded
  SavedState queryState;      // between BeginQuery and EndQuery
  bool queryLocked = false;
  std::vector<uint8_t> keyBytes;  // the key record last read from the file
  std::unordered_set<int32_t> entriesFound;  // hits found so, by entry offset
  uint32_t permissions = 0;  // the TM's, for its journal
  std::string setAsideJournal;  // by the last Open or Create

  TmHeader header;           // as the next save writes it
  TmHeader savedHeader;      // as the file says
  uint32_t savedKeysSize = 0;
  KeyIndex keys;
  PendingRecords pending;
  bool unsaved = false;      // something differs from the last save
  bool changing = false;     // a journal protects the TM as last saved

  // Built on first use, since opening a TM and querying it need only one of
  // them; both dropped when the change is abandoned and at Close.
  DuplicateIndex duplicates;
  bool duplicatesBuilt = false;
  std::vector<uint32_t> duplicateCandidates;  // reused by every AddEntry
  WordIndex words;
  std::string wordsPath;    // found when first needed
  TargetWordIndex targets;  // built by the first search of the targets
  std::vector<uint8_t> takenWords;   // reused for every record scored

  RecordTable records;
  bool recordsBuilt = false;
  // Counts the changes made, so that an iterator knows when the entries it
  // walks have changed under it.
  uint64_t changes = 0;

  uint32_t keyCursor = 0;
  bool keyCursorValid = false;
  TmFailure failure;
};

#endif  // TARVENNA_ENGINE_TM_ENGINE_REP_H_
