// The rollback journal: keeps a TM's last saved state restorable while the
// TM is being changed, so that a crash at any moment loses only the changes
// since the last completed save.
//
// Adding an entry writes its record over the start of the KeyIndex as last
// saved, and saving rewrites the header and the whole KeyIndex; until the
// save completes, the file on disk is neither the old TM nor the new one.
// So before the first such write, the bytes a change may overwrite (the
// header, and everything from the saved index offset to the end of the
// file) are copied to "<TM>-journal" beside the TM's real file and made
// durable. A completed save deletes the journal.
//
// A journal applies only to the TM it was written for. It records what the
// TM was when its change began: its length, its header, and a fingerprint of
// entry bytes that no change ever touches. It is rolled back only when the
// TM as it is now can have come from that change (same fingerprint, same
// header, no shorter); a TM whose header a completed save already rewrote is
// kept, and the stale journal deleted; anything else (a copy restored over
// the file, another TM) is left alone with its journal, and reported.
//
// Journal file, integers little-endian:
//   8  magic "TvJrnl02"
//   8  checksum: the engine's hash of every byte after this field
//   4  L, the TM's length when the change began
//   4  H, length of the saved header bytes (82, or less for a TM created
//      by the change)
//   4  R, the TM's index offset as last saved
//   4  N, length of the saved region (L - R, or 0)
//   8  fingerprint of the TM's entry bytes [82, R) (see Fingerprint)
//   H  the TM's first H bytes
//   N  the TM's bytes from R on
// The magic is the first thing written, with a checksum of 0; the saved
// bytes follow and are made durable; only then is the checksum written and
// made durable too, and only then is the TM written to. So a journal of
// this program (a file that starts with the magic, or a shorter piece of
// it) whose checksum is 0 or that is cut within its head was never
// completed: no write to the TM had begun, and it goes. One with a
// checksum that its bytes fail was complete and has been damaged since: the
// TM may need it, and it cannot be trusted, so it is set aside under a name
// that says so, never deleted (a user may still roll the TM back with it,
// knowingly). A file that starts otherwise is not ours and is never
// deleted.

#ifndef TARVENNA_ENGINE_ROLLBACK_JOURNAL_H_
#define TARVENNA_ENGINE_ROLLBACK_JOURNAL_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/hash.h"

// How every journal of this program begins, whatever its version.
constexpr char kJournalMagicPrefix[6] = {'T', 'v', 'J', 'r', 'n', 'l'};

// "<TM>-journal", beside `canonicalTmPath`, the TM's path with every link
// resolved: one TM has one journal, whatever name it was opened by.
std::string JournalPathFor(const std::string& canonicalTmPath);

class RollbackJournal {
 public:
  // What lies at the journal's path.
  enum class Finding {
    kNone,        // nothing
    kIncomplete,  // a journal of ours that was never completed
    kComplete,    // a whole journal
    kDamaged,     // a journal of ours that was completed, then damaged
    kNotOurs,     // a file that is no journal of this program
    kUnreadable,  // something that cannot be read (why() says what)
  };

  // How a complete journal fits the TM as it is now.
  enum class Fit {
    kRollBack,   // the TM is in the middle of the journal's change
    kCommitted,  // the change was saved; only deleting the journal was left
    kForeign,    // the TM cannot have come from the journal's change
  };

  RollbackJournal(Env* env, std::string path);
  ~RollbackJournal();
  RollbackJournal(const RollbackJournal&) = delete;
  RollbackJournal& operator=(const RollbackJournal&) = delete;

  const std::string& path() const { return path_; }

  // Saves what a change of `tm` (now `tmLength` bytes, last saved with its
  // index at `savedIndexOffset`) may overwrite, and makes the journal
  // durable. The file is created exclusively, never through a link, with
  // `permissions` (the TM's); kExists when something is in the way. A
  // journal that could not be completed is deleted again. `progress`, when
  // given, is told how many of the bytes to save are saved, and stops the
  // journal (kCancelled) by answering false.
  using Progress = std::function<bool(uint64_t done, uint64_t whole)>;
  Status Create(File& tm, uint32_t tmLength, uint32_t savedIndexOffset,
                uint32_t permissions, const Progress& progress = Progress());

  // Looks at the journal's path, never waiting and never following a link.
  Finding Inspect();
  // Why the last Inspect found kUnreadable.
  const Status& why() const { return why_; }

  // After Inspect found kComplete.
  Fit FitsTm(File& tm);
  // Puts the saved bytes back and cuts `tm` to its old length (kRollBack).
  Status RollBack(File& tm);
  // Reads `tm` as it was last saved: the saved header and region from the
  // journal, everything else from the file, nothing beyond its old length.
  Status ReadSaved(File& tm, uint64_t offset, size_t length, uint8_t* out,
                   size_t* read);

  // The TM's length when the journal's change began (after kComplete).
  uint32_t savedLength() const;

  // Deletes the journal (only ever one of ours) and makes that durable.
  Status Delete();

  // Renames a damaged journal to "<journal>.damaged" (or "-damaged-2", ...
  // where that is taken) and gives that name in `aside`.
  Status SetAside(std::string* aside);

  // After Inspect found kDamaged: whether its head and saved header can
  // still be read, so that FitsTm and RollBack may be tried with it when
  // the user asks for that.
  bool ReadableDespiteDamage() const;

  // Closes the journal once what Inspect found has been read. A reader must
  // hold no journal open beyond its load: on Windows an open file's name
  // outlives its deletion until the last handle closes, so the writer's next
  // journal could not be made, nor the next reader open the TM.
  void Release();

 private:
  struct Head;

  bool ReadHead(uint64_t journalSize);
  bool ChecksumHolds();
  bool ReadSavedHeader();
  Status CopyRegion(File& from, uint64_t fromOffset, File& to,
                    uint64_t toOffset, uint32_t length, Hasher* hash,
                    const Progress& progress = Progress());

  Env* env_;
  std::string path_;
  std::unique_ptr<File> file_;  // the journal found by Inspect
  std::unique_ptr<Head> head_;
  std::vector<uint8_t> savedHeader_;
  Status why_;
};

#endif  // TARVENNA_ENGINE_ROLLBACK_JOURNAL_H_
