// Env::Default() on POSIX systems.

#ifndef _WIN32

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/env.h"

namespace {

// Turns an errno into a Status code, with the system's text as its message; any errno not listed
// becomes kIoError. ENOTDIR counts as kNotFound: a path through something that is not a folder
// names nothing.
Status FromErrno(int error) {
  Status::Code code = Status::Code::kIoError;
  switch (error) {
    case ENOENT:
    case ENOTDIR: code = Status::Code::kNotFound; break;
    case EEXIST: code = Status::Code::kExists; break;
    case EACCES:
    case EPERM:
    case EROFS: code = Status::Code::kNoPermission; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: code = Status::Code::kNoSpace; break;
    case ENAMETOOLONG: code = Status::Code::kNameTooLong; break;
    case EISDIR:
    case ENXIO: code = Status::Code::kNotAFile; break;
    case ELOOP: code = Status::Code::kSymbolicLink; break;
    default: break;
  }
  return Status::Error(code, std::strerror(error));
}

Status LastError() { return FromErrno(errno); }

// A descriptor from 0 to 2 is standard input, output or error to every
// part of the program that writes a message or reads its input: a TM or a
// journal opened there while one of them was closed would take that text
// as its own bytes. Such a descriptor is moved above them, and /dev/null
// takes its place, so that the standard streams never reach our files.
int AboveStandardStreams(int fd) {
  // A failed open (-1) passes through with its errno untouched, and descriptors 3 and up need no
  // move.
  if (fd < 0 || fd > 2) return fd;
  // F_DUPFD_CLOEXEC takes the lowest free descriptor from 3 up and marks it close-on-exec;
  // descriptor 1, for example, might come back as 3.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  // The errno of the failed move is saved across close, so that the caller's LastError reports it
  // and not the close.
  if (moved < 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  // /dev/null is put at the old standard number with dup2; if it cannot be opened, that number is
  // closed instead.
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0 && null != fd) {
    dup2(null, fd);
    close(null);
  } else if (null < 0) {
    close(fd);
  }
  return moved;
}

// Picks the message from the file type; only a link gets kSymbolicLink, and every other type gets
// kNotAFile.
Status NotAFile(mode_t mode) {
  const char* what = S_ISDIR(mode)    ? "Is a folder"
                     : S_ISFIFO(mode) ? "Is a FIFO (named pipe)"
                     : S_ISSOCK(mode) ? "Is a socket"
                     : S_ISLNK(mode)  ? "Is a symbolic link"
                                      : "Is a device";
  return Status::Error(S_ISLNK(mode) ? Status::Code::kSymbolicLink
                                     : Status::Code::kNotAFile,
                       what);
}

void FillInfo(const struct stat& st, FileInfo* info) {
  info->regular = S_ISREG(st.st_mode);
  info->symbolicLink = S_ISLNK(st.st_mode);
  info->links = static_cast<uint32_t>(st.st_nlink);
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
  info->permissions = static_cast<uint32_t>(st.st_mode & 07777);
  info->size = static_cast<uint64_t>(st.st_size);
}

// Opens without ever blocking (a FIFO would wait for a writer), then makes
// sure a regular file was opened before reads and writes may block again.
Status OpenRegular(const std::string& path, int flags, int* fd) {
  *fd = AboveStandardStreams(open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC));
  // The errno comes from the open, or from the move above the standard streams.
  if (*fd < 0) return LastError();
  struct stat st;
  Status status;
  if (fstat(*fd, &st) != 0) {
    status = LastError();
  } else if (!S_ISREG(st.st_mode)) {
    status = NotAFile(st.st_mode);
  }
  if (!status.ok()) {
    close(*fd);
    *fd = -1;
    return status;
  }
  // Clears O_NONBLOCK, so later reads and writes of the regular file wait as usual; the result of
  // fcntl is not checked.
  fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
  return Status::Ok();
}

// renameat2's flag, which older C libraries do not name.
constexpr unsigned kRenameNoReplace = 1;

// Far beyond the 4 GB a TM can reach, so that no read or write of the file
// ever meets a lock.
constexpr off_t kLockBase = static_cast<off_t>(1) << 40;

#ifdef F_OFD_SETLK
// Locks of the open file description: they conflict between two opens of
// the file in the same process too, like those of another process.
constexpr int kSetLock = F_OFD_SETLK;
#else
// Classic POSIX record locks belong to the process, so two Files of one process do not conflict
// here.
constexpr int kSetLock = F_SETLK;
#endif

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(fd_); }

  Status Read(uint64_t offset, size_t length, uint8_t* out,
              size_t* read) override {
    *read = 0;
    // pread may return fewer bytes than asked, so the loop continues at the offset it reached
    // until `length` bytes have come or the file ends.
    while (*read < length) {
      const ssize_t got = pread(fd_, out + *read, length - *read,
                                static_cast<off_t>(offset + *read));
      // A call cut short by a signal is simply retried.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return LastError();
      // Zero bytes means the end of the file, so *read stays below `length`.
      if (got == 0) break;
      *read += static_cast<size_t>(got);
    }
    return Status::Ok();
  }

  Status Write(uint64_t offset, const uint8_t* data, size_t length) override {
    size_t written = 0;
    while (written < length) {
      const ssize_t put = pwrite(fd_, data + written, length - written,
                                 static_cast<off_t>(offset + written));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return LastError();
      // A pwrite that writes nothing and reports no error is turned into kNoSpace, so the loop
      // cannot spin forever.
      if (put == 0) return Status::Error(Status::Code::kNoSpace, "Nothing written");
      written += static_cast<size_t>(put);
    }
    return Status::Ok();
  }

  Status Sync() override {
    return fsync(fd_) == 0 ? Status::Ok() : LastError();
  }

  Status Truncate(uint64_t length) override {
    return ftruncate(fd_, static_cast<off_t>(length)) == 0 ? Status::Ok()
                                                           : LastError();
  }

  Status Info(FileInfo* info) override {
    struct stat st;
    if (fstat(fd_, &st) != 0) return LastError();
    FillInfo(st, info);
    return Status::Ok();
  }

  Status Lock(LockSlot slot, LockKind kind) override {
    struct flock lock = Range(slot);
    lock.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
    // Each slot's byte is locked separately, so the three slots never conflict with one another.
    if (fcntl(fd_, kSetLock, &lock) == 0) return Status::Ok();
    const int error = errno;
    // POSIX lets a conflicting lock fail with either EAGAIN or EACCES, so both mean kBusy.
    if (error == EAGAIN || error == EACCES) {
      return Status::Error(Status::Code::kBusy, std::strerror(error));
    }
    // These errors mean the file system, or the kernel for OFD locks, takes no such lock.
    if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP ||
        error == ENOSYS) {
      return Status::Error(Status::Code::kLocksUnsupported, std::strerror(error));
    }
    return FromErrno(error);
  }

  void Unlock(LockSlot slot) override {
    struct flock lock = Range(slot);
    lock.l_type = F_UNLCK;
    // The result is not checked: unlocking a byte that is not held is not an error.
    fcntl(fd_, kSetLock, &lock);
  }

 private:
  // One byte per slot at kLockBase plus the enum's value: kWriter at 2^40, kState at 2^40+1,
  // kPending at 2^40+2.
  static struct flock Range(LockSlot slot) {
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase + static_cast<off_t>(slot);
    lock.l_len = 1;
    return lock;
  }

  int fd_;
};

class PosixSequentialFile : public SequentialFile {
 public:
  explicit PosixSequentialFile(int fd) : fd_(fd) {}
  ~PosixSequentialFile() override { close(fd_); }

  Status Read(size_t length, uint8_t* out, size_t* read) override {
    for (;;) {
      // One read call, whose count may be smaller than `length` (a pipe gives what it has); zero
      // is the end of the input.
      const ssize_t got = ::read(fd_, out, length);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        *read = 0;
        return LastError();
      }
      *read = static_cast<size_t>(got);
      return Status::Ok();
    }
  }

 private:
  int fd_;
};

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) close(fd_);
  }

  Status Append(const uint8_t* data, size_t length) override {
    size_t written = 0;
    // write may take only part of the bytes, so the loop continues from where it stopped.
    while (written < length) {
      const ssize_t put = write(fd_, data + written, length - written);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return LastError();
      written += static_cast<size_t>(put);
    }
    return Status::Ok();
  }

  Status Close() override {
    // fd_ becomes -1 before the close, so the destructor never closes the descriptor a second
    // time, even when this close fails.
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 ? Status::Ok() : LastError();
  }

 private:
  int fd_;
};

// The folder part of a path: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class PosixMappedFile : public MappedFile {
 public:
  PosixMappedFile(void* data, uint64_t size) : data_(data), size_(size) {}
  ~PosixMappedFile() override {
    // A size of 0 was never mapped (data stays null), so there is nothing to unmap.
    if (size_ > 0) munmap(data_, static_cast<size_t>(size_));
  }
  const uint8_t* data() const override { return static_cast<const uint8_t*>(data_); }
  uint64_t size() const override { return size_; }

 private:
  void* data_;
  uint64_t size_;
};

class PosixEnv : public Env {
 public:
  Status MapFile(const std::string& path, std::unique_ptr<MappedFile>* mapped) override {
    int fd;
    // The open is non-blocking and refuses anything but a regular file, so a FIFO cannot make the
    // mapping wait.
    Status status = OpenRegular(path, O_RDONLY, &fd);
    if (!status.ok()) return status;
    struct stat st;
    if (fstat(fd, &st) != 0) {
      status = LastError();
      close(fd);
      return status;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    void* data = nullptr;
    // SIZE_MAX can be below the file size only where size_t is 32 bits.
    if (size > SIZE_MAX) {
      status = Status::Error(Status::Code::kNoSpace, "File too large to map");
    } else if (size > 0) {
      // A shared read-only mapping: pages are read from the file only when touched.
      data = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
      if (data == MAP_FAILED) status = LastError();
    }
    // The mapping outlives the descriptor.
    close(fd);
    if (!status.ok()) return status;
    // An empty file yields a mapping with a null data pointer and size 0.
    mapped->reset(new PosixMappedFile(data, size));
    return Status::Ok();
  }

  Status Stat(const std::string& path, bool followLinks,
              FileInfo* info) override {
    struct stat st;
    const int result =
        followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    if (result != 0) return LastError();
    FillInfo(st, info);
    return Status::Ok();
  }

  Status OpenFile(const std::string& path, bool writable, bool followLinks,
                  std::unique_ptr<File>* file) override {
    int fd;
    // With O_NOFOLLOW a final symbolic link makes open fail with ELOOP, which FromErrno reports as
    // kSymbolicLink.
    Status status = OpenRegular(
        path, (writable ? O_RDWR : O_RDONLY) | (followLinks ? 0 : O_NOFOLLOW),
        &fd);
    if (!status.ok()) return status;
    file->reset(new PosixFile(fd));
    return Status::Ok();
  }

  Status CreateNewFile(const std::string& path, uint32_t permissions,
                       std::unique_ptr<File>* file) override {
    // O_CREAT | O_EXCL with O_NOFOLLOW fails with EEXIST for anything already at the path, even a
    // dangling link. Without `permissions` the mode is 0666, narrowed by the umask.
    const int fd = AboveStandardStreams(
        open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
             permissions ? static_cast<mode_t>(permissions) : 0666));
    if (fd < 0) return LastError();
    // The mode given to open is narrowed by the umask; asked-for
    // permissions are set exactly.
    if (permissions != 0) fchmod(fd, static_cast<mode_t>(permissions));
    // The result of fchmod above is not checked.
    file->reset(new PosixFile(fd));
    return Status::Ok();
  }

  Status NewTemporaryFile(std::unique_ptr<File>* file) override {
    const char* folder = getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    if (folder == nullptr || *folder == '\0') folder = "/tmp";
#ifdef O_TMPFILE
    // Linux makes it without a name at all.
    int fd = AboveStandardStreams(open(folder, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600));
    // If O_TMPFILE fails, the code goes on to the named file below.
    if (fd >= 0) {
      file->reset(new PosixFile(fd));
      return Status::Ok();
    }
#endif
    // Elsewhere (or on a file system without unnamed files) the name goes
    // the moment the file is there.
    std::string name = std::string(folder) + "/tarvenna-XXXXXX";
    // mkstemp replaces the XXXXXX in `name` in place and creates the file exclusively.
    const int made = AboveStandardStreams(mkstemp(&name[0]));
    if (made < 0) return LastError();
    // mkstemp takes no O_CLOEXEC, so close-on-exec is set afterwards.
    fcntl(made, F_SETFD, FD_CLOEXEC);
    // With its name gone, the file lasts only while the descriptor is open.
    unlink(name.c_str());
    file->reset(new PosixFile(made));
    return Status::Ok();
  }

  Status OpenSequentialFile(const std::string& path,
                            std::unique_ptr<SequentialFile>* file) override {
    int fd;
    Status status = OpenRegular(path, O_RDONLY, &fd);
    if (!status.ok()) return status;
    file->reset(new PosixSequentialFile(fd));
    return Status::Ok();
  }

  Status OpenInputStream(const std::string& path,
                         std::unique_ptr<SequentialFile>* file) override {
    int fd = -1;
    // A blocking open, so a FIFO waits for its writer; an open interrupted by a signal is retried.
    do {
      fd = AboveStandardStreams(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    struct stat st;
    Status status;
    if (fstat(fd, &st) != 0) {
      status = LastError();
    } else if (S_ISDIR(st.st_mode)) {
      status = NotAFile(st.st_mode);
    }
    if (!status.ok()) {
      close(fd);
      return status;
    }
    file->reset(new PosixSequentialFile(fd));
    return Status::Ok();
  }

  Status CreateWritableFile(const std::string& path,
                            std::unique_ptr<WritableFile>* file) override {
    // An existing file is emptied, and links at the path are followed.
    const int fd = AboveStandardStreams(
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd < 0) return LastError();
    file->reset(new PosixWritableFile(fd));
    return Status::Ok();
  }

  Status DeleteFile(const std::string& path) override {
    return unlink(path.c_str()) == 0 ? Status::Ok() : LastError();
  }

  Status RenameFile(const std::string& from, const std::string& to,
                    bool replace) override {
    // With replacement allowed, POSIX rename swaps the name in one step.
    if (replace) return rename(from.c_str(), to.c_str()) == 0 ? Status::Ok() : LastError();
#ifdef SYS_renameat2
    // RENAME_NOREPLACE makes the kernel fail with EEXIST when `to` exists.
    if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                kRenameNoReplace) == 0) {
      return Status::Ok();
    }
    // These errors mean the kernel or file system lacks renameat2 or the flag, and the code goes
    // on to the fallback. Any other error, EEXIST included, is returned.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastError();
#endif
    // A file system without that: a second name, which fails where one is
    // taken, then the first name goes.
    if (link(from.c_str(), to.c_str()) != 0) return LastError();
    // The result of unlink is not checked; the new name already exists.
    unlink(from.c_str());
    return Status::Ok();
  }

  Status SyncFolderOf(const std::string& path) override {
    // Folders are opened with O_DIRECTORY so that fsync can make the folder's entries durable.
    const int fd = AboveStandardStreams(
        open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd < 0) return LastError();
    const Status status = fsync(fd) == 0 ? Status::Ok() : LastError();
    close(fd);
    return status;
  }

  Status CanonicalPath(const std::string& path, std::string* out) override {
    // realpath resolves every link and returns a malloc'd absolute path, which is freed once
    // copied.
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      *out = resolved;
      free(resolved);
      return Status::Ok();
    }
    // Only a path that does not exist falls through to the folder-and-name form.
    if (errno != ENOENT) return LastError();
    // Not there yet: resolve its folder and keep its name.
    const size_t slash = path.rfind('/');
    // For "docs/new.tm" with the working folder "/work", the folder "docs" resolves to
    // "/work/docs" and the result is "/work/docs/new.tm". A folder of "/" gets no extra slash.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char* folder = realpath(FolderOf(path).c_str(), nullptr);
    if (folder == nullptr) return LastError();
    *out = std::string(folder) + (std::strcmp(folder, "/") == 0 ? "" : "/") + name;
    free(folder);
    return Status::Ok();
  }

  void SleepForMicroseconds(int micros) override {
    struct timespec pause;
    // 2500000 microseconds, for example, become 2 seconds and 500000000 nanoseconds.
    pause.tv_sec = micros / 1000000;
    pause.tv_nsec = static_cast<long>(micros % 1000000) * 1000;
    // nanosleep writes the time still left into `pause`, so after a signal only the remainder is
    // slept.
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

Env* Env::Default() {
  // Made once and never deleted, so it lasts until the program ends.
  static PosixEnv* env = new PosixEnv;
  return env;
}

void KeepStandardStreamsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    // fcntl fails with EBADF only when the descriptor is closed; errno is read only when fcntl
    // returned -1.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one that is closed.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

#endif  // !_WIN32
