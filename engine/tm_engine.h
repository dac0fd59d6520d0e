// TmEngine: the engine layer of TmStore. It owns one open TM file, its
// header values and its KeyIndex, and carries every operation on them.
// TmStore (tm_store.h) adds the query state on top.
//
// Contract:
// - At most one TM is open. Every operation but Open, Close and the
//   accessors expects one to be open and otherwise reports failure.
// - The whole KeyIndex is in memory while the TM is open, but for a TM
//   opened to query (OpenToQuery, which reads it from the file as queries
//   need it) or to walk (OpenToWalk, which reads a copy of it a slice at a
//   time); either loads it whole for anything else. Entries are read from
//   the file by offset whenever they are needed, never cached.
// - Failures are results (an OpenResult, false, -1, an AddOutcome), with
//   their cause in LastFailure(); nothing is thrown and nothing is shown.
// - Entries added since the last SaveIndex are in the file (or on their way
//   to it) but not yet described by its header: callers call SaveIndex after
//   adding. Until then a rollback journal beside the TM keeps its last saved
//   state (rollback_journal.h): a TM always opens with exactly the entries
//   of its last completed save, whatever crashed meanwhile. A write the
//   system refuses ends the whole change: the TM goes back to its last save
//   at once, and nothing written since is ever saved.
// - One writer, many readers. A store open for writing holds the TM's
//   writer lock until it closes, so a second writer is told the TM is in
//   use. Readers are never turned away by a writer: they read the TM as last
//   saved (from its journal while a change is under way). The short moments
//   in which the saved state itself changes (a journal being made, a header
//   being written, a rollback) are guarded by a second lock, which readers
//   share while they load a TM; each side waits for the other a bounded time.
// - All file access goes through an Env (env.h); uses only the C runtime and
//   the standard library besides it.
// - One thread; not copyable.

#ifndef TARVENNA_ENGINE_TM_ENGINE_H_
#define TARVENNA_ENGINE_TM_ENGINE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/entry_search.h"
#include "engine/env.h"
#include "engine/key_record.h"
#include "engine/tm_entry.h"
#include "engine/tm_failure.h"
#include "engine/tm_format.h"
#include "engine/tm_match.h"
#include "engine/translation_memory.h"

class TmEngine {
 public:
  // `env` null: the platform's own file system.
  explicit TmEngine(Env* env = nullptr);
  ~TmEngine();
  TmEngine(const TmEngine&) = delete;
  TmEngine& operator=(const TmEngine&) = delete;

  // Opens the TM at `path`, closing any open one first. A missing file is
  // created (unless `readOnly`) with the given header strings and saved at
  // once as an empty TM; an existing file is never created anew or cut. An
  // existing file must start with the magic and a whole header that agrees
  // with its key index; when `sourceLocale` or `targetLocale` is given it
  // must equal the stored one exactly. `encoding` only names a new TM's
  // encoding. Any of the three strings may be null. Anything but kOpened
  // leaves the store closed, with the cause in LastFailure().
  OpenResult Open(const char* path, bool readOnly, const char* sourceLocale,
                  const char* targetLocale, const char* encoding);

  // Reads the header of the TM at `path` as last saved, as a reader opening
  // it would (a change under way is read from its journal), without
  // loading its KeyIndex: what a TM holds is told without reading a TM's
  // worth of bytes. The header is checked against the file's length but
  // not against the KeyIndex. Leaves the store closed; anything but kOpened
  // has its cause in LastFailure().
  OpenResult ReadHeader(const char* path, TmHeader* header);

  // Opens the TM at `path` read-only to answer a query or a few: its
  // KeyIndex stays on the disk, each query reading the key records it
  // scores (and a stored word index in place), so that opening and the
  // first query cost the same at any size. A query that finds the TM saved
  // since, or anything else that reads the KeyIndex, loads it whole then.
  OpenResult OpenToQuery(const char* path);

  // Opens the TM at `path` read-only for a walk over every entry (an
  // export): its KeyIndex is copied into a temporary file rather than into
  // memory, and the walk reads it a slice at a time, seeing the TM as it
  // was opened whatever is saved meanwhile. Anything else that reads the
  // KeyIndex loads it whole from that copy. Where no temporary file can be
  // made, as Open.
  OpenResult OpenToWalk(const char* path);

  // Replaces each header string that is not null. Writes nothing.
  void SetHeaderStrings(const char* sourceLocale, const char* targetLocale,
                        const char* encoding);

  // Writes the pending entries, the whole KeyIndex and then the header,
  // makes them durable and deletes the journal. Nothing to write when
  // nothing changed since the last save. False for a read-only or closed
  // store, or when the TM could not be written (it is then back at its last
  // save) or a reader kept it busy too long (the changes stay unsaved).
  bool SaveIndex();

  // What a change is told, until set again, while it reads every entry
  // for the duplicate index (the first change after Open), while it
  // journals the TM as last saved (its first write), while SaveIndex
  // writes the KeyIndex and while Compact rewrites the TM: how far each is. False from it stops the work: the change
  // is taken back whole, the TM as last saved, and the call that was
  // stopped fails with LastFailure() kCancelled.
  void SetChangeProgress(LoadProgress progress);

  // Closes the file and drops the KeyIndex. Changes never saved are rolled
  // back. Header strings, path and read-only flag stay as they were.
  void Close();

  // Takes back every change since the last save: the TM is as last saved,
  // on disk and in memory, and stays open. False (with the cause in
  // LastFailure()) when the file could not be put back; the store is then
  // closed, and the next Open finishes the work from the journal.
  bool DiscardChanges();

  // Makes a new, empty TM at `path` with these header strings (any may be
  // null) and opens it for writing. Where a file is, it is refused
  // (kExists), or with `replace` taken over: refused while another program
  // writes to it (kInUse) or where anything else would stop the new TM
  // (locks, permissions, a journal not ours), and replaced in one step once
  // the new TM is whole, so that no failure or crash ever leaves a part of
  // a TM, nor loses the old one without a new one in its place. Another
  // program making a file there at the same moment keeps it.
  OpenResult Create(const char* path, const char* sourceLocale,
                    const char* targetLocale, const char* encoding, bool replace);

  // Rolls the TM at `path` back with the journal at `journalPath`, one that
  // Open set aside as damaged, and opens it: for a user who would rather
  // have the TM with what the journal holds, a damaged byte or two
  // perhaps, than not at all. Refused (kJournalNotOurs) when the journal's
  // head cannot be read or it does not fit the TM as it is.
  OpenResult RollBackWithJournal(const char* path, const char* journalPath);

  // The name a damaged journal was given when the last Open or Create set
  // it aside, never deleting it; empty when none was.
  const std::string& SetAsideJournal() const;

  // Reads the entry record at `offset`. False when no TM is open, a text is
  // longer than kMaxTextLength or the record is cut short.
  bool ReadEntry(TmEntry& entry, int32_t offset);

  // The walk over the KeyIndex in the order entries were added: FirstKey,
  // then NextKey until it returns -1. Each returns the entry offset of the
  // record it moved to.
  int32_t FirstKey();
  int32_t NextKey();
  // The record the walk stands at; false before FirstKey or after the end.
  bool CurrentKey(KeyRecord* record) const;

  // Loads or builds the word index now rather than at the first query.
  bool PrepareQueries(const LoadProgress& progress = LoadProgress());
  // What Open tells how far it has read a large TM's KeyIndex, until set
  // again; false from it stops Open (kCancelled).
  void SetLoadProgress(LoadProgress progress);

  // Scores `text` against every KeyRecord and appends a TmMatch for each
  // whose score reaches `threshold` percent, in KeyIndex order. Returns how
  // many were appended. Records that share no word with the text are passed
  // over through a word index unless the threshold accepts a score of 0;
  // the hits are always those of scoring every record in turn.
  int32_t FindMatches(const char* text, int32_t threshold, bool concordance,
                      TmMatchList& list);
  // FindMatches for a caller that wants only the best `count` hits (all of
  // them when `count` is 0): appends, in KeyIndex order, a subset of
  // FindMatches' hits that holds every hit among the best `count` as
  // MatchSortsBefore orders them, ties included, and skips scoring records
  // whose best possible score stays below the worst of the best found so
  // far. Sorting what it appends gives those best hits in the order
  // FindMatches' list would.
  int32_t FindBestMatches(const char* text, int32_t threshold, bool concordance,
                          size_t count, TmMatchList& list);

  // The concordance of the targets: appends a TmMatch for each entry whose
  // target holds enough of the words of `text` to reach `threshold`
  // percent, scored as a concordance of the sources scores a source (its
  // keyWordCount the target's words), in KeyIndex order. Builds the
  // targets' word index on first use.
  int32_t FindTargetMatches(const char* text, int32_t threshold, TmMatchList& list);
  // Adds one entry, unless its source has no key words or an entry with the
  // same source, target and type (byte for byte) is stored already. On
  // kAdded the record is in the TM and the KeyIndex; on any other outcome
  // nothing has changed, except after a write the system refused
  // (LastFailure() kWrite or kJournal), which has ended the whole change and
  // rolled the TM back to its last save. Texts are NUL-terminated and never
  // null.
  AddOutcome AddEntry(const char* source, const char* target,
                      const char* type, const char* id, int32_t x, int32_t y,
                      int32_t cx, int32_t cy);
  // The same for an entry given whole; `offset`, when given, receives
  // where its record was written: the entry's ID.
  AddOutcome AddEntry(const TmEntry& entry, int32_t* offset);

  // Replaces the entry whose record lies at `offset`, one of the TM's
  // live entries, by `entry`, refused as AddEntry refuses it and as the
  // duplicate of any other entry. The new record is written behind the
  // last one (the old one's bytes stay in the file, unused, until the TM is
  // compacted) and its key record goes to the end of the KeyIndex, as if
  // it were added now; `newOffset` receives where. A save writes the
  // KeyIndex without the old record, so that every version of the program
  // reads the TM as it is.
  ChangeOutcome UpdateEntry(int32_t offset, const TmEntry& entry, int32_t* newOffset);
  // Deletes the entry whose record lies at `offset`: its key record goes at
  // the next save, its record's bytes at the next compaction.
  ChangeOutcome DeleteEntry(int32_t offset);
  // Whether a live entry's record starts at `offset`.
  bool HoldsEntryAt(int32_t offset);

  // Bytes of entry records no key record names any more.
  uint32_t DeadBytes() const;
  // Whether those are so many that rewriting the TM without them pays:
  // more of them than of live records, and at least kCompactionFloor.
  bool WorthCompacting() const;
  static constexpr uint32_t kCompactionFloor = 64 * 1024;
  // Rewrites the TM with its live entries only, in their order, under a
  // name of its own beside it, and puts it in the TM's place in one step:
  // no reader and no crash ever sees a part of it. Saves first. Every entry
  // gets a new offset: `moved` receives the old offsets and, at the same
  // places, the new ones, both ascending. Raises the compaction count.
  bool Compact(std::vector<int32_t>* oldOffsets, std::vector<int32_t>* newOffsets);
  // How many times the TM was compacted (kept in its header).
  uint32_t Compactions() const;

  // For walking the entries with a cursor of one's own: the first live key
  // record at or after position `start` of the KeyIndex.
  bool LiveKeyFrom(uint32_t start, KeyRecord* record) const;
  // The live entries `filter` finds, in KeyIndex order; an empty filter finds
  // every one (entry_search.h).
  std::unique_ptr<EntrySearch> Search(const SearchFilter& filter);
  // Counts every change of the entries, so that a walk knows it is stale.
  uint64_t ChangeCount() const;

  bool IsOpen() const;
  // Whether entries were added (or header strings set) since the last save.
  bool HasUnsavedChanges() const;
  bool IsReadOnly() const;
  const std::string& Path() const;
  const std::string& SourceLocale() const;
  const std::string& TargetLocale() const;
  const std::string& EncodingName() const;
  int32_t EntryCount() const;
  uint32_t IndexOffset() const;
  uint32_t IndexSize() const;
  Env* env() const;

  // Why the last Open, Create, AddEntry or SaveIndex failed.
  const TmFailure& LastFailure() const;

  // The engine's inside, known only to the files that implement it.
  struct Rep;

 private:
  OpenResult OpenClosed(const char* path, bool readOnly, const char* sourceLocale,
                        const char* targetLocale, const char* encoding);
  // FindBestMatches through whatever word index there is.
  int32_t FindBestMatchesOnce(const char* text, int32_t threshold, bool concordance,
                              size_t count, TmMatchList& list);
  friend class TmEngineTestPeer;

  std::unique_ptr<Rep> rep_;
};

#endif  // TARVENNA_ENGINE_TM_ENGINE_H_
