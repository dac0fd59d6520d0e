// FaultInjectionEnv: the platform's file system with failures on demand, so
// that a test can make the n-th write, sync or deletion fail, deterministic
// and in process, the way a full disk or a failing one would.
//
// Every call that changes something on the disk (creating a file, writing,
// syncing, cutting, deleting, renaming, syncing a folder) is numbered from 1 in the
// order it comes, whatever file it concerns; FailOperation(n) makes the n-th
// fail. FailEvery makes every such call on a path containing a given piece
// fail. Locks can be refused as if held by another program or as if the file
// system took none, and the pauses of a bounded wait are counted, not slept.

#ifndef TARVENNA_TESTS_ENGINE_FAULT_INJECTION_ENV_H_
#define TARVENNA_TESTS_ENGINE_FAULT_INJECTION_ENV_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/env.h"

class FaultInjectionEnv : public EnvWrapper {
 public:
  enum class Operation { kCreate, kWrite, kSync, kTruncate, kDelete, kFolderSync, kRename };

  FaultInjectionEnv() : EnvWrapper(Env::Default()) {}

  // The n-th changing call from now on fails with `status`; 0 for none.
  void FailOperation(int n, Status status = NoSpace()) {
    failAt_ = n == 0 ? 0 : operations_ + n;
    failure_ = std::move(status);
  }
  // Every `operation` on a path holding `pathPart` fails with `status`.
  void FailEvery(Operation operation, std::string pathPart,
                 Status status = NoSpace()) {
    always_.push_back({operation, std::move(pathPart), std::move(status)});
  }
  // Lock() answers `status` for `slot` instead of locking.
  void RefuseLock(LockSlot slot, Status status) {
    lockRefusals_.push_back({slot, std::move(status)});
  }
  void Reset() {
    failAt_ = 0;
    always_.clear();
    lockRefusals_.clear();
  }

  int operations() const { return operations_; }
  int failuresInjected() const { return failuresInjected_; }
  int pauses() const { return pauses_; }
  // "write <path>", ... for every changing call, in order.
  const std::vector<std::string>& log() const { return log_; }

  static Status NoSpace() {
    return Status::Error(Status::Code::kNoSpace, "No space left on device");
  }
  static Status IoError() {
    return Status::Error(Status::Code::kIoError, "Input/output error");
  }

  // Numbers a changing call; a failure when one is due.
  Status Operate(Operation operation, const std::string& path) {
    ++operations_;
    static const char* const kNames[] = {"create", "write",       "sync",  "truncate",
                                         "delete", "folder-sync", "rename"};
    log_.push_back(std::string(kNames[static_cast<int>(operation)]) + " " + path);
    if (operations_ == failAt_) return Injected(failure_);
    for (const auto& rule : always_) {
      if (rule.operation == operation &&
          path.find(rule.pathPart) != std::string::npos) {
        return Injected(rule.status);
      }
    }
    return Status::Ok();
  }

  Status LockAnswer(LockSlot slot, bool* refused) {
    for (const auto& refusal : lockRefusals_) {
      if (refusal.first == slot) {
        *refused = true;
        return refusal.second;
      }
    }
    *refused = false;
    return Status::Ok();
  }

  Status OpenFile(const std::string& path, bool writable, bool followLinks,
                  std::unique_ptr<File>* file) override {
    Status status = target()->OpenFile(path, writable, followLinks, file);
    if (status.ok()) file->reset(new FaultFile(this, path, std::move(*file)));
    return status;
  }
  Status CreateNewFile(const std::string& path, uint32_t permissions,
                       std::unique_ptr<File>* file) override {
    Status status = Operate(Operation::kCreate, path);
    if (status.ok()) status = target()->CreateNewFile(path, permissions, file);
    if (status.ok()) file->reset(new FaultFile(this, path, std::move(*file)));
    return status;
  }
  Status DeleteFile(const std::string& path) override {
    Status status = Operate(Operation::kDelete, path);
    return status.ok() ? target()->DeleteFile(path) : status;
  }
  Status SyncFolderOf(const std::string& path) override {
    Status status = Operate(Operation::kFolderSync, path);
    return status.ok() ? target()->SyncFolderOf(path) : status;
  }
  Status RenameFile(const std::string& from, const std::string& to,
                    bool replace) override {
    Status status = Operate(Operation::kRename, from);
    return status.ok() ? target()->RenameFile(from, to, replace) : status;
  }
  void SleepForMicroseconds(int) override { ++pauses_; }

 private:
  struct Rule {
    Operation operation;
    std::string pathPart;
    Status status;
  };

  class FaultFile : public File {
   public:
    FaultFile(FaultInjectionEnv* env, std::string path, std::unique_ptr<File> file)
        : env_(env), path_(std::move(path)), file_(std::move(file)) {}

    Status Read(uint64_t offset, size_t length, uint8_t* out,
                size_t* read) override {
      return file_->Read(offset, length, out, read);
    }
    // A failed write may still have put part of its bytes on the disk.
    Status Write(uint64_t offset, const uint8_t* data, size_t length) override {
      Status status = env_->Operate(Operation::kWrite, path_);
      if (!status.ok()) {
        file_->Write(offset, data, length / 2);
        return status;
      }
      return file_->Write(offset, data, length);
    }
    Status Sync() override {
      Status status = env_->Operate(Operation::kSync, path_);
      return status.ok() ? file_->Sync() : status;
    }
    Status Truncate(uint64_t length) override {
      Status status = env_->Operate(Operation::kTruncate, path_);
      return status.ok() ? file_->Truncate(length) : status;
    }
    Status Info(FileInfo* info) override { return file_->Info(info); }
    Status Lock(LockSlot slot, LockKind kind) override {
      bool refused = false;
      Status status = env_->LockAnswer(slot, &refused);
      return refused ? status : file_->Lock(slot, kind);
    }
    void Unlock(LockSlot slot) override { file_->Unlock(slot); }

   private:
    FaultInjectionEnv* env_;
    std::string path_;
    std::unique_ptr<File> file_;
  };

  Status Injected(const Status& status) {
    ++failuresInjected_;
    return status;
  }

  int operations_ = 0;
  int failAt_ = 0;
  Status failure_;
  std::vector<Rule> always_;
  std::vector<std::pair<LockSlot, Status>> lockRefusals_;
  int failuresInjected_ = 0;
  int pauses_ = 0;
  std::vector<std::string> log_;
};

#endif  // TARVENNA_TESTS_ENGINE_FAULT_INJECTION_ENV_H_
