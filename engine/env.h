// Env: every call the engine and the interchange make to the file system,
// behind one seam. Env::Default() is the platform's own (POSIX or Windows);
// tests wrap it to fail a chosen write, sync or delete, or to refuse locks,
// without touching a real disk's limits.
//
// Paths are byte strings: the file system's own bytes on POSIX, UTF-8 on
// Windows (where the Env converts them to the system's wide characters, so
// that a path in any script opens).
//
// Contract of every implementation:
// - Opening an existing file never blocks and never creates one: a FIFO, a
//   device or a folder is refused with kNotAFile.
// - CreateNewFile creates exclusively: a file, a folder or a symbolic link
//   already at the path is refused with kExists, and nothing is followed.
// - Locks are advisory, on bytes far beyond the end of any TM, so that they
//   never stand in the way of reading or writing the file itself. They
//   belong to the File object: another File, in this process or another,
//   conflicts with them, and destroying the File releases them.

#ifndef TARVENNA_ENGINE_ENV_H_
#define TARVENNA_ENGINE_ENV_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/status.h"

// What the file system says about a path or an open file.
struct FileInfo {
  bool regular = false;       // a plain file: not a folder, device or FIFO
  bool symbolicLink = false;  // the name itself is a link (see Env::Stat)
  uint32_t links = 1;         // how many names (hard links) the file has
  uint32_t permissions = 0;   // POSIX mode bits; 0 where there are none
  uint64_t size = 0;
};

// The locks a TM is guarded by (see tm_engine.h for their use).
enum class LockSlot { kWriter, kState, kPending };
enum class LockKind { kShared, kExclusive };

// An open file, read and written at explicit offsets.
class File {
 public:
  virtual ~File() = default;

  // Reads up to `length` bytes at `offset`; *read says how many came, fewer
  // only at the end of the file.
  virtual Status Read(uint64_t offset, size_t length, uint8_t* out,
                      size_t* read) = 0;
  // Writes all `length` bytes at `offset`, or fails.
  virtual Status Write(uint64_t offset, const uint8_t* data,
                       size_t length) = 0;
  // Puts what was written on the disk.
  virtual Status Sync() = 0;
  virtual Status Truncate(uint64_t length) = 0;
  virtual Status Info(FileInfo* info) = 0;

  // Takes a lock without waiting: kBusy when another File holds one that
  // conflicts, kLocksUnsupported where the file system takes none.
  virtual Status Lock(LockSlot slot, LockKind kind) = 0;
  virtual void Unlock(LockSlot slot) = 0;
};

// A file read from start to end (an import).
class SequentialFile {
 public:
  virtual ~SequentialFile() = default;
  // Reads up to `length` bytes; *read is 0 only at the end of the file.
  virtual Status Read(size_t length, uint8_t* out, size_t* read) = 0;
};

// A file written from start to end (an export).
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual Status Append(const uint8_t* data, size_t length) = 0;
  // Closes the file; a write the system delayed may fail here.
  virtual Status Close() = 0;
};

// A file's bytes as they were when it was mapped, read-only, for as long
// as the object lives. Only for files that are replaced by rename and
// never written in place: a mapping sees writes made to the file, and a
// file cut short under it may end the process.
class MappedFile {
 public:
  virtual ~MappedFile() = default;
  virtual const uint8_t* data() const = 0;
  virtual uint64_t size() const = 0;
};

// Bytes in memory as a MappedFile, for an Env that maps nothing.
std::unique_ptr<MappedFile> BytesAsMappedFile(std::vector<uint8_t> bytes);

class Env {
 public:
  virtual ~Env() = default;

  // The platform's file system. Lives as long as the program.
  static Env* Default();

  // Information on `path`; with `followLinks` false, on a final symbolic
  // link itself. kNotFound when nothing is there.
  virtual Status Stat(const std::string& path, bool followLinks,
                      FileInfo* info) = 0;

  // Opens an existing regular file. With `followLinks` false a symbolic
  // link at `path` is refused (kSymbolicLink).
  virtual Status OpenFile(const std::string& path, bool writable,
                          bool followLinks, std::unique_ptr<File>* file) = 0;

  // Creates a new, empty file for reading and writing, exclusively. With
  // `permissions` (POSIX mode bits) the file gets exactly those; without
  // (0) the system's defaults for a new file.
  virtual Status CreateNewFile(const std::string& path, uint32_t permissions,
                               std::unique_ptr<File>* file) = 0;

  // Opens an existing regular file to read it through.
  virtual Status OpenSequentialFile(const std::string& path,
                                    std::unique_ptr<SequentialFile>* file) = 0;

  // Opens what a program reads as its input, from start to end: a file, a
  // FIFO or a device (a shell's "<(command)" is one). Only a folder is
  // refused. A FIFO may wait for its writer, as the user asked.
  virtual Status OpenInputStream(const std::string& path,
                                 std::unique_ptr<SequentialFile>* file) = 0;

  // Creates or empties a file to write it through (links are followed and
  // devices taken, as the user named them).
  virtual Status CreateWritableFile(const std::string& path,
                                    std::unique_ptr<WritableFile>* file) = 0;

  // Maps an existing regular file (links followed) into memory, so that
  // only the pages read are ever read from the disk. This base reads the
  // whole file into memory instead, for Envs that have no mapping.
  virtual Status MapFile(const std::string& path, std::unique_ptr<MappedFile>* mapped);

  // Creates a file of this process's own, for reading and writing, in the
  // system's folder for temporary files: nobody else can open it by a
  // name, and it is gone once the File is destroyed, even when the process
  // dies first. This base makes none (kInvalidArgument), for Envs without
  // such a folder; callers then do without.
  virtual Status NewTemporaryFile(std::unique_ptr<File>* file);

  virtual Status DeleteFile(const std::string& path) = 0;

  // Gives the file at `from` the name `to`, in one step: at no moment is
  // there no file at `to` or a file at both names. With `replace` false a
  // file already at `to` is left alone and kExists returned.
  virtual Status RenameFile(const std::string& from, const std::string& to,
                            bool replace) = 0;
  // Whether RenameFile can replace a file that this process holds open.
  // Windows cannot: a file is replaced there only once every handle to it
  // is closed.
  virtual bool ReplacesOpenFiles() const { return true; }

  // Makes the creation or deletion of a file in `path`'s folder durable.
  virtual Status SyncFolderOf(const std::string& path) = 0;

  // The path with every symbolic link resolved, absolute. For a path that
  // does not exist yet, its folder resolved and its name kept.
  virtual Status CanonicalPath(const std::string& path, std::string* out) = 0;

  virtual void SleepForMicroseconds(int micros) = 0;
};

// An Env that passes every call to another: the base of the Envs tests
// build to inject faults, which override only what they change.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env* target) : target_(target) {}
  Env* target() const { return target_; }

  Status Stat(const std::string& path, bool followLinks,
              FileInfo* info) override {
    return target_->Stat(path, followLinks, info);
  }
  Status OpenFile(const std::string& path, bool writable, bool followLinks,
                  std::unique_ptr<File>* file) override {
    return target_->OpenFile(path, writable, followLinks, file);
  }
  Status CreateNewFile(const std::string& path, uint32_t permissions,
                       std::unique_ptr<File>* file) override {
    return target_->CreateNewFile(path, permissions, file);
  }
  Status OpenSequentialFile(const std::string& path,
                            std::unique_ptr<SequentialFile>* file) override {
    return target_->OpenSequentialFile(path, file);
  }
  Status OpenInputStream(const std::string& path,
                         std::unique_ptr<SequentialFile>* file) override {
    return target_->OpenInputStream(path, file);
  }
  Status CreateWritableFile(const std::string& path,
                            std::unique_ptr<WritableFile>* file) override {
    return target_->CreateWritableFile(path, file);
  }
  Status MapFile(const std::string& path, std::unique_ptr<MappedFile>* mapped) override {
    return target_->MapFile(path, mapped);
  }
  Status NewTemporaryFile(std::unique_ptr<File>* file) override {
    return target_->NewTemporaryFile(file);
  }
  Status DeleteFile(const std::string& path) override {
    return target_->DeleteFile(path);
  }
  Status RenameFile(const std::string& from, const std::string& to,
                    bool replace) override {
    return target_->RenameFile(from, to, replace);
  }
  bool ReplacesOpenFiles() const override { return target_->ReplacesOpenFiles(); }
  Status SyncFolderOf(const std::string& path) override {
    return target_->SyncFolderOf(path);
  }
  Status CanonicalPath(const std::string& path, std::string* out) override {
    return target_->CanonicalPath(path, out);
  }
  void SleepForMicroseconds(int micros) override {
    target_->SleepForMicroseconds(micros);
  }

 private:
  Env* target_;
};

// Whether anything (a file, a folder, a link) is at `path`.
bool FileExists(Env* env, const std::string& path);

// Creates, exclusively, a new file beside `path` (in its folder, so that a
// rename can give it that name in one step), named unlike any other however
// many programs make files there at once: `path` and "~" and six letters or
// digits, no longer than "-journal" makes a name. `permissions` as
// Env::CreateNewFile takes them.
Status CreateFileBeside(Env* env, const std::string& path, uint32_t permissions,
                        std::string* created, std::unique_ptr<File>* file);

// Opens the null device on standard input, output and error where a
// program was started with one of them closed, so that no file the program
// opens later can take their place and receive its messages. Programs call
// it first thing; the POSIX Env also never leaves a file of its own there.
void KeepStandardStreamsOpen();

#endif  // TARVENNA_ENGINE_ENV_H_
