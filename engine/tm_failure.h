// Why an engine operation did not do what was asked: the result of Open,
// and the cause behind an AddEntry, SaveIndex or Create that failed. The
// engine shows no messages; a program turns these into its own words.

#ifndef TARVENNA_ENGINE_TM_FAILURE_H_
#define TARVENNA_ENGINE_TM_FAILURE_H_

#include <string>

#include "engine/status.h"

enum class OpenResult {
  kOpened,
  kNotFound,         // no file at the path (and none to be created)
  kExists,           // a new TM was to be made where a file is, or another
                     // program made one there at the same moment
  kNoPermission,     // the file, or its folder for a new one, may not be
                     // read or written as asked
  kNotAFile,         // a folder, device or FIFO
  kNotATm,           // a file that does not start like a TM
  kOtherLocales,     // a TM of another locale pair than the one asked for
  kDamaged,          // a TM whose header or key index cannot be right
  kInUse,            // another program writes to it
  kBusy,             // programs reading or saving it kept it busy past the
                     // bounded wait
  kCannotLock,       // the file system takes no locks, and writing without
                     // one could let two programs damage the TM together
  kHardLinked,       // the file has several names, and a crash while
                     // writing through one could not be repaired through
                     // another
  kJournalUnreadable,  // a journal is there but cannot be read
  kJournalNotOurs,   // the file at the journal's path is not this TM's
                     // journal; it is left alone
  kJournalDamaged,   // the TM needs its journal, which was damaged after it
                     // was written: it was set aside (the failure's path)
  kJournalFailed,    // a new TM's journal could not be created
  kRecoveryFailed,   // the TM could not be rolled back to its last save
  kIoError,          // reading or writing the file failed
  kServerFailed,     // a shared TM's database could not be reached or used
                     // (the failure's status says why)
  kCancelled,        // the caller's progress asked to stop; nothing changed
};

// The cause of the last failure, with the file it concerns and what the
// system said.
struct TmFailure {
  enum class Cause {
    kNone,
    kClosed,        // no TM is open
    kReadOnly,      // the TM was opened read-only
    kTextTooLong,   // a text longer than an entry record can give back
    kTextInvalid,   // in a UTF-8 TM, a text that is not well-formed UTF-8
    kTmFull,        // the file would outgrow 4 GB, or the entry count
    kOutOfMemory,
    kJournal,       // the rollback journal could not be created or written
    kWrite,         // the TM file could not be written
    kInUse,         // a reader kept the TM busy past the bounded wait
    kUnreadable,    // an entry could not be read, and nothing was changed
    kOpen,          // see OpenResult
    kServer,        // a shared TM's database refused or lost the change,
                    // which it then took back whole
    kCancelled,     // stopped as the caller asked: the change taken back
  };

  Cause cause = Cause::kNone;
  OpenResult openResult = OpenResult::kOpened;
  std::string path;  // the TM, or its journal
  Status status;     // the system's error, where there was one
};

#endif  // TARVENNA_ENGINE_TM_FAILURE_H_
