// TranslationMemory: a TM as every part of the program uses it, whatever
// keeps it: a TM file (FileTm, file_tm.h) today, a database server later.
//
//   TmOpenOptions options;
//   options.writable = true;
//   std::unique_ptr<TranslationMemory> tm;
//   if (TranslationMemory::Open(path, options, &tm) != OpenResult::kOpened) ...
//   for (const TmHit& hit : tm->Query("Open the file", QueryOptions{75, false})) {
//     TmEntry entry;
//     if (tm->Get(hit.id, &entry)) ...
//   }
//   EntryId id;
//   tm->Add(entry, &id);
//   tm->Commit();
//
// Contract:
// - An entry is a TmEntry value; an EntryId names it. An ID stays the same
//   while other entries are added, edited or deleted; an edit may give the
//   entry itself a new one, which Update hands back.
// - Add, Update and Delete make a change that nobody else sees until
//   Commit; Rollback, a failed write or closing the TM without a Commit
//   takes back everything since the last Commit. A committed change is
//   durable and whole, whatever crashes.
// - Queries, iterators and Get see the changes made so far, committed or
//   not.
// - Failures are results, with their cause in LastFailure(); nothing is
//   thrown and nothing is shown.
// - One thread; an iterator must not outlive its TM, nor be used after a
//   change (it then stops with a status that says so).

#ifndef TARVENNA_ENGINE_TRANSLATION_MEMORY_H_
#define TARVENNA_ENGINE_TRANSLATION_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/status.h"
#include "engine/tm_entry.h"
#include "engine/tm_failure.h"

// The result of adding an entry.
enum class AddOutcome : int {
  kError = 1,  // not added: see LastFailure() for why
  kAdded = 2,
  kEmpty = 3,           // the source has no key words
  kAlreadyPresent = 4,  // same source, target and type are stored already
};

// The result of editing or deleting an entry.
enum class ChangeOutcome {
  kDone,
  kNotFound,   // no entry has that ID (any more)
  kEmpty,      // the new source has no key words
  kDuplicate,  // another entry has the new source, target and type
  kError,      // see LastFailure()
};

// Which entry: opaque to the TM's users, who keep it and give it back.
class EntryId {
 public:
  EntryId() = default;
  explicit EntryId(uint64_t value) : value_(value) {}

  bool valid() const { return value_ != kNone; }
  uint64_t value() const { return value_; }

  // As the command-line tool prints and takes it: a decimal number.
  std::string ToString() const { return std::to_string(value_); }
  static bool Parse(const std::string& text, EntryId* id);

  bool operator==(const EntryId& other) const { return value_ == other.value_; }
  bool operator!=(const EntryId& other) const { return value_ != other.value_; }
  bool operator<(const EntryId& other) const { return value_ < other.value_; }

 private:
  static constexpr uint64_t kNone = UINT64_MAX;
  uint64_t value_ = kNone;
};

// What a TM's header holds.
struct TmInfo {
  std::string sourceLocale;
  std::string targetLocale;
  std::string encoding;
};

// How far a long load has come, `done` of `whole` (bytes or records);
// returns whether to go on.
using LoadProgress = std::function<bool(uint64_t done, uint64_t whole)>;

struct TmOpenOptions {
  // For adding, editing and deleting; a reader never waits for a writer.
  bool writable = false;
  // Where no TM is: make one with `forNew`'s header (writable only).
  bool createIfMissing = false;
  // Make a new TM even where one is, replacing it once nothing can stop
  // the new one; with createIfMissing false, only where one is.
  bool replaceExisting = false;
  TmInfo forNew;
  // Read no more than what tells what the TM holds (Info and EntryCount),
  // for a caller that asks nothing else: a TM file's header alone, not its
  // index. Such a TM answers nothing else, as a closed one does. Not with
  // `writable`.
  bool headerOnly = false;
  // For a caller that opens the TM for a query or a few and closes it: a TM
  // file's KeyIndex is not read at Open, each query reading what it scores.
  // Not with `writable`.
  bool toQuery = false;
  // For a caller that walks every entry once (an export): a TM file's
  // KeyIndex is copied into a temporary file at Open rather than loaded,
  // and the walk reads it a slice at a time, so that memory stays the same
  // at any size. Not with `writable`.
  bool toWalk = false;
  // Told, while a large TM file's key index is read, how far it is; false
  // stops, and the TM is not opened (kCancelled). A writable TM is left as
  // it was: nothing is written before the key index is read.
  LoadProgress progress;
  // The file system, for a TM kept in files; null: the platform's own.
  Env* env = nullptr;
};

struct QueryOptions {
  int32_t threshold = 75;  // percent, 1 to 100
  bool concordance = false;
  // Look in the targets instead of the sources: always a concordance, the
  // share of the text's words a target holds, since a fuzzy score weighs a
  // source against a source.
  bool inTargets = false;
  // Only the best this many hits, 0 for all: the same hits, in the same
  // order, as the first of a full answer, found without scoring entries
  // that cannot be among them.
  size_t maxHits = 0;
};

// When and by whom an entry was made and last changed, where a TM keeps
// that (a shared TM does, a TM file does not). Times are ISO 8601 in UTC,
// "2026-12-13T11:44:26Z"; an empty field is not known.
struct EntryHistory {
  std::string createdAt;
  std::string createdBy;
  std::string changedAt;
  std::string changedBy;

  bool empty() const {
    return createdAt.empty() && createdBy.empty() && changedAt.empty() && changedBy.empty();
  }
};

// One hit of a query, in the order the query gives them: best first.
struct TmHit {
  EntryId id;
  float score = 0;           // 0 to 1, as the scoring gives it
  int32_t percent = 0;       // the score in whole percent, truncated
  int32_t keyWordCount = 0;  // words of the entry's source key
};

// How a search's text is looked for in one side (source or target) of an
// entry.
enum class TextMatch {
  // Every word of the text is a word of the side, in any order: words as
  // the TM's keys make them (letters; digits and punctuation part words),
  // case never mattering. A text without words is looked for as a phrase.
  kWords,
  // The side holds the text itself.
  kPhrase,
  // The side holds a match of the text as a regular expression (ICU's).
  kRegex,
};

struct TextCondition {
  std::string text;  // in the TM's encoding; empty: every entry passes
  TextMatch match = TextMatch::kWords;
  // Letter case counts (phrase and regular expression only). Otherwise
  // texts compare by Unicode case folding: "STRASSE" finds "Straße".
  bool matchCase = false;

  bool empty() const { return text.empty(); }
};

// What a search looks for: entries that pass every condition given.
struct SearchFilter {
  TextCondition source;
  TextCondition target;
  std::optional<std::string> type;  // exactly this type
  std::optional<std::string> id;    // exactly this ID (the entry's field)
};

// Every entry of a TM, in the order they were added (an edited entry as if
// added when it was edited), as LevelDB's iterators walk a database:
//
//   for (auto it = tm->NewIterator(); it->Valid(); it->Next()) ...
//   if (!it->status().ok()) ... the walk stopped early
class TmIterator {
 public:
  virtual ~TmIterator() = default;

  virtual bool Valid() const = 0;
  virtual void Next() = 0;

  // The entry it stands at, while Valid().
  virtual EntryId id() const = 0;
  virtual const TmEntry& entry() const = 0;
  // The words of the entry's source key, joined by single blanks.
  virtual std::string keyWords() const = 0;
  // The entry's history, where the TM keeps one; false where it does not.
  virtual bool history(EntryHistory*) const { return false; }

  // Once not Valid(): ok at the end of the entries, otherwise why the walk
  // stopped before it (an entry that cannot be read, a change made).
  virtual Status status() const = 0;
};

class TranslationMemory {
 public:
  virtual ~TranslationMemory() = default;

  // Opens the TM named `name` (a file's path) as `options` say. Anything
  // but kOpened leaves `tm` empty; the cause is in `failure`, when given.
  static OpenResult Open(const std::string& name, const TmOpenOptions& options,
                         std::unique_ptr<TranslationMemory>* tm,
                         TmFailure* failure = nullptr);

  // The name it was opened by.
  virtual const std::string& Name() const = 0;
  virtual const TmInfo& Info() const = 0;
  // False only for a TM that was closed (a FileTm can be).
  virtual bool IsOpen() const = 0;
  virtual int32_t EntryCount() const = 0;
  virtual bool IsWritable() const = 0;
  // The file system the TM's program reads and writes other files through.
  virtual Env* env() const = 0;

  // Makes ready now what queries need (a TM file's word index, loaded or
  // built), so that the first query costs what later ones do: for a
  // program that opens a TM to query it, and would rather wait at Open.
  // `progress` is told how far building an index has come; false from it
  // stops, and so does PrepareQueries (false), leaving the queries to build
  // it.
  virtual bool PrepareQueries(const LoadProgress& progress = LoadProgress()) {
    (void)progress;
    return true;
  }
  virtual std::vector<TmHit> Query(const std::string& text,
                                   const QueryOptions& options) = 0;
  virtual std::unique_ptr<TmIterator> NewIterator() = 0;
  // The entries `filter` finds, in the order NewIterator walks them. A filter
  // that cannot be searched for (a malformed regular expression, a text
  // not in the TM's encoding) gives an iterator that is not Valid, with a
  // status of kInvalidArgument that says why.
  virtual std::unique_ptr<TmIterator> Search(const SearchFilter& filter) = 0;
  // The entry `id` names. False when none does, or it cannot be read.
  virtual bool Get(EntryId id, TmEntry* entry) = 0;

  // Adds `entry`, unless its source has no key words or an entry with the
  // same source, target and type is stored; `id`, when given, receives the
  // new entry's ID.
  virtual AddOutcome Add(const TmEntry& entry, EntryId* id = nullptr) = 0;
  // Add, for an entry that comes with its history (from an exchange file):
  // a TM that keeps histories keeps the fields given instead of now and
  // this user; one that does not adds the entry alone.
  virtual AddOutcome AddWithHistory(const TmEntry& entry, const EntryHistory& history,
                                    EntryId* id = nullptr) {
    (void)history;
    return Add(entry, id);
  }
  // The history of the entry `id`; false where the TM keeps none, or no
  // entry has that ID.
  virtual bool History(EntryId id, EntryHistory* history) {
    (void)id;
    (void)history;
    return false;
  }
  // Replaces the entry `id` by `entry`, which must not be the duplicate of
  // another; `updated`, when given, receives its ID now.
  virtual ChangeOutcome Update(EntryId id, const TmEntry& entry,
                               EntryId* updated = nullptr) = 0;
  virtual ChangeOutcome Delete(EntryId id) = 0;

  // Makes every change since the last Commit durable, all at once. False,
  // with the cause in LastFailure(), when it could not: the TM is then as
  // at the last Commit, or (busy) still holds the changes, to commit later.
  virtual bool Commit() = 0;
  // Takes back every change since the last Commit.
  virtual bool Rollback() = 0;
  // What the TM tells, until set again, while a change or a Commit does
  // more than a moment's work (a TM file reads all its entries once for the
  // duplicate check at the first change, and journals and rewrites its
  // whole index): how far each such step is, `done` of `whole`. False from
  // it stops the work, which is taken back whole with every change since
  // the last Commit: the call fails with LastFailure() kCancelled. (A TM
  // file that compacts itself after a commit keeps the commit when stopped
  // there, and compacts at a later one.) A TM that does little at a time
  // tells nothing.
  virtual void SetChangeProgress(LoadProgress progress) { (void)progress; }
  virtual bool HasUncommittedChanges() const = 0;

  // Why the last Open, change or Commit failed.
  virtual const TmFailure& LastFailure() const = 0;
  // A file TM's damaged rollback journal that opening it set aside (never
  // deleted); empty when none was, and for other TMs.
  virtual const std::string& SetAsideJournal() const = 0;
};

#endif  // TARVENNA_ENGINE_TRANSLATION_MEMORY_H_
