// Status: the outcome of one file operation: ok, or what went wrong, in
// the operating system's own words ("No space left on device"), so that a
// program can tell its user the cause instead of a guess.

#ifndef TARVENNA_ENGINE_STATUS_H_
#define TARVENNA_ENGINE_STATUS_H_

#include <string>
#include <utility>

class Status {
 public:
  enum class Code {
    kOk,
    kNotFound,          // no such file, or a folder of its path is missing
    kExists,            // a file stands where a new one was to be made
    kNoPermission,      // refused by permissions or a read-only disk
    kNoSpace,           // the disk, a quota or a size limit is full
    kNameTooLong,       // a name longer than the file system allows
    kNotAFile,          // a folder, device, FIFO or socket, not a file
    kSymbolicLink,      // a symbolic link where none may be followed
    kBusy,              // a lock that another file holds
    kLocksUnsupported,  // a file system that takes no locks
    kIoError,           // any other failure
    kInvalidArgument,   // a request that cannot be carried out as given
    kCancelled,         // stopped as the caller asked
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(Code code, std::string message) {
    return Status(code, std::move(message));
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  // The system's description of the failure; empty when ok.
  const std::string& message() const { return message_; }

 private:
  Status(Code code, std::string message)
      : code_(code), message_(std::move(message)) {}

  Code code_ = Code::kOk;
  std::string message_;
};

#endif  // TARVENNA_ENGINE_STATUS_H_
