// Env::Default() on Windows. Paths arrive as UTF-8 and go to the wide
// (UTF-16) file functions, so that a path in any script opens, whatever
// the system's ANSI code page.

#ifdef _WIN32

#include <windows.h>

#include <memory>
#include <string>

#include "engine/env.h"
#include "engine/wide_text.h"

namespace {

// Asks the system for the UTF-16 text of `error`, letting FormatMessageW allocate the buffer,
// which is then freed with LocalFree. Trailing newlines, carriage returns, periods and spaces are
// stripped so the text can sit inside a longer message. When no text comes back, the message is
// "Error " followed by the code's decimal digits.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument receives a pointer to the allocated
  // text, so the address of `text` is passed in the buffer's place. The returned length counts
  // wide characters without the terminator.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length && text ? std::wstring(text, length) : L"";
  if (text) LocalFree(text);
  // Trailing characters are stripped in any order, so a text ending in a period, carriage return
  // and newline loses all three.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' ||
          message.back() == L'.' || message.back() == L' ')) {
    message.pop_back();
  }
  if (message.empty()) return "Error " + std::to_string(error);
  return Utf8FromWide(message);
}

// Sorts a Win32 error code into the engine's Status kinds. Several codes share one kind: both
// not-found codes and an invalid name read as not found. Any code not listed becomes a plain I/O
// error. The system's text is kept as the message in every case.
Status FromError(DWORD error) {
  Status::Code code = Status::Code::kIoError;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: code = Status::Code::kNotFound; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: code = Status::Code::kExists; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: code = Status::Code::kNoPermission; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: code = Status::Code::kNoSpace; break;
    case ERROR_FILENAME_EXCED_RANGE: code = Status::Code::kNameTooLong; break;
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_VIOLATION: code = Status::Code::kBusy; break;
    case ERROR_CANT_RESOLVE_FILENAME: code = Status::Code::kSymbolicLink; break;
    default: break;
  }
  return Status::Error(code, SystemMessage(error));
}

// Reads GetLastError immediately, so it has to be called straight after the failing call, before
// anything else can reset the thread's last error.
Status LastError() { return FromError(GetLastError()); }

// Far beyond the 4 GB a TM can reach: Windows locks are mandatory, and
// these must never stand in the way of a read or write of the file.
constexpr uint64_t kLockBase = static_cast<uint64_t>(1) << 40;

// Splits a 64-bit offset into the two 32-bit halves OVERLAPPED carries; for example, 2^40 gives
// Offset 0 and OffsetHigh 256. Every other field stays zero, so on these handles the structure
// only names the position of the call.
OVERLAPPED At(uint64_t offset) {
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(offset);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// Owns one handle and closes it when destroyed. Every read, write and lock names its own offset
// through an OVERLAPPED, rather than relying on where the previous call left off.
class WindowsFile : public File {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  ~WindowsFile() override { CloseHandle(handle_); }

  // Fills up to `length` bytes in pieces of at most 2^30 bytes, since one ReadFile takes a DWORD
  // count; 3 GB, for example, goes as three 1 GB pieces. End of file can come as ERROR_HANDLE_EOF
  // or as zero bytes read, and both still return Ok. A short `*read` is therefore how a caller
  // learns of end of file.
  Status Read(uint64_t offset, size_t length, uint8_t* out,
              size_t* read) override {
    *read = 0;
    while (*read < length) {
      OVERLAPPED where = At(offset + *read);
      const DWORD piece = static_cast<DWORD>(
          length - *read < (1u << 30) ? length - *read : (1u << 30));
      DWORD got = 0;
      if (!ReadFile(handle_, out + *read, piece, &got, &where)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        return FromError(error);
      }
      // Without this stop, a zero-byte read at end of file would loop forever.
      if (got == 0) break;
      *read += got;
    }
    return Status::Ok();
  }

  // Writes all of `data` or fails, in pieces of at most 2^30 bytes at successive offsets.
  Status Write(uint64_t offset, const uint8_t* data, size_t length) override {
    size_t written = 0;
    while (written < length) {
      OVERLAPPED where = At(offset + written);
      const DWORD piece = static_cast<DWORD>(
          length - written < (1u << 30) ? length - written : (1u << 30));
      DWORD put = 0;
      if (!WriteFile(handle_, data + written, piece, &put, &where)) {
        return LastError();
      }
      // A write that reports success yet moves no bytes is treated as a full disk, which also
      // keeps the loop from spinning.
      if (put == 0) return Status::Error(Status::Code::kNoSpace, "Nothing written");
      written += put;
    }
    return Status::Ok();
  }

  Status Sync() override {
    return FlushFileBuffers(handle_) ? Status::Ok() : LastError();
  }

  // Sets end of file by handle, so it can shorten or lengthen the file, and the new size applies
  // at once to reads at any offset.
  Status Truncate(uint64_t length) override {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    return SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end)
               ? Status::Ok()
               : LastError();
  }

  // For a disk handle, the fields come from GetFileInformationByHandle. A folder is not regular,
  // and a reparse point is reported as a symbolic link. Permissions are always 0, and the size
  // joins the two 32-bit halves.
  Status Info(FileInfo* info) override {
    // A device (NUL, CON, a pipe) tells nothing more: it is no file.
    if (GetFileType(handle_) != FILE_TYPE_DISK) {
      *info = FileInfo();
      info->regular = false;
      return Status::Ok();
    }
    BY_HANDLE_FILE_INFORMATION about;
    if (!GetFileInformationByHandle(handle_, &about)) return LastError();
    info->regular = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                    GetFileType(handle_) == FILE_TYPE_DISK;
    info->symbolicLink =
        (about.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // The file's hard-link count.
    info->links = about.nNumberOfLinks;
    info->permissions = 0;
    info->size = (static_cast<uint64_t>(about.nFileSizeHigh) << 32) |
                 about.nFileSizeLow;
    return Status::Ok();
  }

  // Locks the single byte at kLockBase plus the slot, so each slot is a separate lock and none
  // overlaps the file's data; slot 2, for example, locks byte 2^40 + 2. Without
  // LOCKFILE_EXCLUSIVE_LOCK the lock is shared, so several holders can share a slot.
  // LOCKFILE_FAIL_IMMEDIATELY means it never waits: a conflicting lock comes back as kBusy.
  Status Lock(LockSlot slot, LockKind kind) override {
    OVERLAPPED where = At(kLockBase + static_cast<uint64_t>(slot));
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY |
                        (kind == LockKind::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(handle_, flags, 0, 1, 0, &where)) return Status::Ok();
    const DWORD error = GetLastError();
    // ERROR_IO_PENDING means the lock was not granted at once, which is treated like a conflict.
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
      return Status::Error(Status::Code::kBusy, SystemMessage(error));
    }
    // A file system that cannot lock byte ranges reports one of these codes; the caller gets
    // kLocksUnsupported rather than an I/O error.
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
      return Status::Error(Status::Code::kLocksUnsupported, SystemMessage(error));
    }
    return FromError(error);
  }

  // Releases the same one-byte range that Lock took for the slot. A failure is ignored, since the
  // interface returns nothing.
  void Unlock(LockSlot slot) override {
    OVERLAPPED where = At(kLockBase + static_cast<uint64_t>(slot));
    UnlockFileEx(handle_, 0, 1, 0, &where);
  }

 private:
  HANDLE handle_;
};

// Reads from the handle's own current position, with no OVERLAPPED, so each call continues where
// the last one ended. Unlike WindowsFile::Read, it makes a single ReadFile call, so it may return
// fewer bytes than asked and never more than 2^30.
class WindowsSequentialFile : public SequentialFile {
 public:
  explicit WindowsSequentialFile(HANDLE handle) : handle_(handle) {}
  ~WindowsSequentialFile() override { CloseHandle(handle_); }

  Status Read(size_t length, uint8_t* out, size_t* read) override {
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(length < (1u << 30) ? length : (1u << 30));
    if (!ReadFile(handle_, out, piece, &got, nullptr)) {
      *read = 0;
      const DWORD error = GetLastError();
      // End of file and a pipe whose writer has closed both read as Ok with zero bytes, which is
      // how a caller sees the stream end.
      return error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE
                 ? Status::Ok()
                 : FromError(error);
    }
    *read = got;
    return Status::Ok();
  }

 private:
  HANDLE handle_;
};

// Appends at the handle's current position. Close gives the handle up early and reports any
// failure; after that the destructor finds INVALID_HANDLE_VALUE and does nothing.
class WindowsWritableFile : public WritableFile {
 public:
  explicit WindowsWritableFile(HANDLE handle) : handle_(handle) {}
  ~WindowsWritableFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  Status Append(const uint8_t* data, size_t length) override {
    size_t written = 0;
    while (written < length) {
      const DWORD piece = static_cast<DWORD>(
          length - written < (1u << 30) ? length - written : (1u << 30));
      DWORD put = 0;
      if (!WriteFile(handle_, data + written, piece, &put, nullptr)) {
        return LastError();
      }
      written += put;
    }
    return Status::Ok();
  }

  Status Close() override {
    // The field is cleared before CloseHandle, so a failed close is never repeated by the
    // destructor.
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? Status::Ok() : LastError();
  }

 private:
  HANDLE handle_;
};

// Every handle shares reading, writing and deleting: locks, not sharing
// modes, keep writers apart, and a reader must not keep a TM from being
// replaced.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Checks an already open handle in order: devices first, since they have no file information, then
// a reparse point when links are not followed, then folders. Only a disk file that is no folder,
// and no reparse point unless links are followed, passes.
Status NotAFileUnlessRegular(HANDLE handle, bool followLinks) {
  // First the kind of handle: a device has no file information to ask for.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    return Status::Error(Status::Code::kNotAFile, "Is a device");
  }
  BY_HANDLE_FILE_INFORMATION about;
  if (!GetFileInformationByHandle(handle, &about)) return LastError();
  if (!followLinks && (about.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return Status::Error(Status::Code::kSymbolicLink, "Is a symbolic link");
  }
  if (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return Status::Error(Status::Code::kNotAFile, "Is a folder");
  }
  return Status::Ok();
}

// Opens an existing file; folders, devices and (unless followed) links are
// refused once they are open, so that nothing is ever waited for.
Status OpenExisting(const std::string& path, DWORD access, bool followLinks,
                    HANDLE* handle) {
  *handle = CreateFileW(WideFromUtf8(path).c_str(), access, kShareAll, nullptr,
                        OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS |
                            (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                        nullptr);
  if (*handle == INVALID_HANDLE_VALUE) return LastError();
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open at all, so a folder is reported here as
  // kNotAFile instead of failing the open with a system error.
  const Status status = NotAFileUnlessRegular(*handle, followLinks);
  // On refusal the handle is closed and the caller's copy reset, so a failed open never leaves an
  // open handle behind.
  if (!status.ok()) {
    CloseHandle(*handle);
    *handle = INVALID_HANDLE_VALUE;
  }
  return status;
}

// Returns what lies before the last slash or backslash, keeping that separator only when it is a
// root. C:\x gives C:\, \x gives \, and a\b\c gives a\b. A name with no separator gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + (slash == 0 || path[slash - 1] == ':' ? 1 : 0));
}

// Owns a read-only view and unmaps it on destruction. A null view stands for an empty file of size
// 0 and is never unmapped.
class WindowsMappedFile : public MappedFile {
 public:
  WindowsMappedFile(const void* data, uint64_t size) : data_(data), size_(size) {}
  ~WindowsMappedFile() override {
    if (data_ != nullptr) UnmapViewOfFile(data_);
  }
  const uint8_t* data() const override { return static_cast<const uint8_t*>(data_); }
  uint64_t size() const override { return size_; }

 private:
  const void* data_;
  uint64_t size_;
};

class WindowsEnv : public Env {
 public:
  // Opens the file following links, reads its size and maps the whole file read-only. An empty
  // file is not mapped at all, because a zero-length file cannot be mapped, and yields null data
  // with size 0. Both the file handle and the mapping handle are closed before returning.
  Status MapFile(const std::string& path, std::unique_ptr<MappedFile>* mapped) override {
    HANDLE handle;
    Status status = OpenExisting(path, GENERIC_READ, true, &handle);
    if (!status.ok()) return status;
    LARGE_INTEGER size;
    const void* data = nullptr;
    if (!GetFileSizeEx(handle, &size)) {
      status = LastError();
    } else if (static_cast<uint64_t>(size.QuadPart) > SIZE_MAX) {
      status = Status::Error(Status::Code::kNoSpace, "File too large to map");
    } else if (size.QuadPart > 0) {
      HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
      if (mapping == nullptr) {
        status = LastError();
      } else {
        data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        if (data == nullptr) status = LastError();
        // The view keeps the file and its mapping alive.
        CloseHandle(mapping);
      }
    }
    CloseHandle(handle);
    if (!status.ok()) return status;
    mapped->reset(new WindowsMappedFile(data, static_cast<uint64_t>(size.QuadPart)));
    return Status::Ok();
  }

  // Opens with no access rights, which is enough to read attributes. A temporary WindowsFile then
  // supplies Info and closes the handle. Unlike OpenExisting, folders and devices are described
  // here rather than refused.
  Status Stat(const std::string& path, bool followLinks,
              FileInfo* info) override {
    HANDLE handle = CreateFileW(
        WideFromUtf8(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
        nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    WindowsFile file(handle);
    return file.Info(info);
  }

  Status OpenFile(const std::string& path, bool writable, bool followLinks,
                  std::unique_ptr<File>* file) override {
    HANDLE handle;
    const Status status = OpenExisting(
        path, GENERIC_READ | (writable ? GENERIC_WRITE : 0), followLinks, &handle);
    if (!status.ok()) return status;
    file->reset(new WindowsFile(handle));
    return Status::Ok();
  }

  // CREATE_NEW fails when anything already lies at the path, which FromError reports as kExists,
  // so an existing file is never overwritten. The handle is shared like any other.
  Status CreateNewFile(const std::string& path, uint32_t,
                       std::unique_ptr<File>* file) override {
    HANDLE handle =
        CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                    nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    file->reset(new WindowsFile(handle));
    return Status::Ok();
  }

  // GetTempFileNameW with a unique number of 0 makes an empty file under a fresh name in the
  // temporary folder. That file is then reopened with no sharing, as a temporary file deleted on
  // close.
  Status NewTemporaryFile(std::unique_ptr<File>* file) override {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW returns the size it would need when the buffer is too small, so a length above
    // MAX_PATH counts as failure too.
    if (length == 0 || length > MAX_PATH) return LastError();
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folder, L"tv", 0, name) == 0) return LastError();
    // Deleted on close, which the system does also for a process that dies.
    HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const Status status = LastError();
      // The name GetTempFileNameW created is removed if reopening it fails, so no empty file stays
      // behind.
      DeleteFileW(name);
      return status;
    }
    file->reset(new WindowsFile(handle));
    return Status::Ok();
  }

  Status OpenSequentialFile(const std::string& path,
                            std::unique_ptr<SequentialFile>* file) override {
    HANDLE handle;
    const Status status = OpenExisting(path, GENERIC_READ, true, &handle);
    if (!status.ok()) return status;
    file->reset(new WindowsSequentialFile(handle));
    return Status::Ok();
  }

  // A folder cannot be opened without backup semantics, so only files,
  // pipes and devices open here.
  Status OpenInputStream(const std::string& path,
                         std::unique_ptr<SequentialFile>* file) override {
    // No type check follows, unlike OpenSequentialFile, so pipes and devices can be read as
    // streams.
    HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    file->reset(new WindowsSequentialFile(handle));
    return Status::Ok();
  }

  Status CreateWritableFile(const std::string& path,
                            std::unique_ptr<WritableFile>* file) override {
    // CREATE_ALWAYS empties an existing file or makes a new one. While it is being written, other
    // handles may only read it.
    HANDLE handle =
        CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    file->reset(new WindowsWritableFile(handle));
    return Status::Ok();
  }

  Status DeleteFile(const std::string& path) override {
    return DeleteFileW(WideFromUtf8(path).c_str()) ? Status::Ok() : LastError();
  }

  Status RenameFile(const std::string& from, const std::string& to,
                    bool replace) override {
    // With MOVEFILE_WRITE_THROUGH the call returns only once the move has been flushed. Without
    // `replace`, an existing target makes the move fail, which is reported through FromError.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), flags)
               ? Status::Ok()
               : LastError();
  }

  bool ReplacesOpenFiles() const override { return false; }

  // NTFS makes a file's creation and deletion durable by itself.
  Status SyncFolderOf(const std::string&) override { return Status::Ok(); }

  // Opens with no access and with backup semantics, so files and folders both resolve, then asks
  // for the normalized final path. When the path is missing, its folder is resolved recursively
  // and the last name is appended unchanged, so only the last name may be absent. Any other open
  // error is returned as it is.
  Status CanonicalPath(const std::string& path, std::string* out) override {
    HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), 0, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND) return FromError(error);
      // Not there yet: resolve its folder and keep its name.
      std::string folder;
      const Status status = CanonicalPath(FolderOf(path), &folder);
      if (!status.ok()) return status;
      const size_t slash = path.find_last_of("/\\");
      const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      *out = folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + name;
      return Status::Ok();
    }
    // 32768 wide characters covers the longest path the wide functions accept. A failure, or a
    // result that does not fit, becomes an error.
    wchar_t buffer[32768];
    const DWORD length = GetFinalPathNameByHandleW(
        handle, buffer, sizeof buffer / sizeof buffer[0], FILE_NAME_NORMALIZED);
    // The error is read before CloseHandle, which may change the thread's last error.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (length == 0 || length >= sizeof buffer / sizeof buffer[0]) {
      return FromError(error);
    }
    std::wstring resolved(buffer, length);
    // "\\?\C:\..." names the same file as "C:\..."; keep the short form.
    if (resolved.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
      resolved = L"\\\\" + resolved.substr(8);
    } else if (resolved.compare(0, 4, L"\\\\?\\") == 0) {
      resolved = resolved.substr(4);
    }
    *out = Utf8FromWide(resolved);
    return Status::Ok();
  }

  void SleepForMicroseconds(int micros) override {
    // Rounds up to whole milliseconds: 1500 µs sleeps 2 ms and 1 µs sleeps 1 ms. An argument of 0
    // gives Sleep(0).
    Sleep(static_cast<DWORD>((micros + 999) / 1000));
  }
};

}  // namespace

Env* Env::Default() {
  // One WindowsEnv is made on the first call and never deleted, so every caller shares it and it
  // outlives every file opened through it.
  static WindowsEnv* env = new WindowsEnv;
  return env;
}

// Windows files are handles, never the C runtime's standard descriptors, so
// no file of ours can stand in for a standard stream.
void KeepStandardStreamsOpen() {}

#endif  // _WIN32
