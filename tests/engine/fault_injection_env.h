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
//
// A power cut is played by DropUnsyncedFileData, as LevelDB's fault
// injection env does: every write and cut of a file since its last sync is
// undone, and every file created since its folder was last synced is
// deleted, as a disk that lost its power loses them.

#ifndef TARVENNA_TESTS_ENGINE_FAULT_INJECTION_ENV_H_
#define TARVENNA_TESTS_ENGINE_FAULT_INJECTION_ENV_H_

#include <algorithm>
#include <map>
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
  // The process stops before its n-th changing call from now on: that one
  // and every later one changes nothing and fails, as if never made. With
  // the store then abandoned (TmEngineTestPeer::AbandonLikeAKilledProcess),
  // the disk is what a kill -9 at that point leaves. 0 for none.
  void CrashAtOperation(int n) { crashAt_ = n == 0 ? 0 : operations_ + n; }
  bool crashed() const { return crashAt_ != 0 && operations_ >= crashAt_; }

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
    crashAt_ = 0;
    always_.clear();
    lockRefusals_.clear();
  }

  // Undoes what no sync made durable (see above). The files must be closed.
  void DropUnsyncedFileData() {
    for (auto& [path, undos] : unsynced_) {
      std::unique_ptr<File> file;
      if (!target()->OpenFile(path, true, true, &file).ok()) continue;
      for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) {
        file->Write(undo->offset, reinterpret_cast<const uint8_t*>(undo->bytes.data()),
                    undo->bytes.size());
        file->Truncate(undo->size);
      }
    }
    unsynced_.clear();
    for (const std::string& path : created_) target()->DeleteFile(path);
    created_.clear();
  }

  int operations() const { return operations_; }
  int failuresInjected() const { return failuresInjected_; }
  int pauses() const { return pauses_; }
  // Bytes read from every file so far.
  uint64_t bytesRead() const { return bytesRead_; }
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
    if (crashed()) return Injected(IoError());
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
    if (status.ok()) {
      file->reset(new FaultFile(this, path, std::move(*file)));
      created_.push_back(path);
    }
    return status;
  }
  Status DeleteFile(const std::string& path) override {
    Status status = Operate(Operation::kDelete, path);
    return status.ok() ? target()->DeleteFile(path) : status;
  }
  Status SyncFolderOf(const std::string& path) override {
    Status status = Operate(Operation::kFolderSync, path);
    if (status.ok()) status = target()->SyncFolderOf(path);
    if (status.ok()) {
      const std::string folder = FolderOf(path);
      created_.erase(std::remove_if(created_.begin(), created_.end(),
                                    [&](const std::string& p) { return FolderOf(p) == folder; }),
                     created_.end());
    }
    return status;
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
      const Status status = file_->Read(offset, length, out, read);
      env_->bytesRead_ += *read;
      return status;
    }
    // A failed write may still have put part of its bytes on the disk.
    Status Write(uint64_t offset, const uint8_t* data, size_t length) override {
      Status status = env_->Operate(Operation::kWrite, path_);
      if (env_->crashed()) return status;
      Remember(offset, length);
      if (!status.ok()) {
        file_->Write(offset, data, length / 2);
        return status;
      }
      return file_->Write(offset, data, length);
    }
    Status Sync() override {
      Status status = env_->Operate(Operation::kSync, path_);
      if (status.ok()) status = file_->Sync();
      if (status.ok()) env_->unsynced_.erase(path_);
      return status;
    }
    Status Truncate(uint64_t length) override {
      Status status = env_->Operate(Operation::kTruncate, path_);
      FileInfo info;
      if (file_->Info(&info).ok() && length < info.size) Remember(length, info.size - length);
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
    // Keeps what [offset, offset + length) and the file's length are now,
    // to be put back by a power cut.
    void Remember(uint64_t offset, size_t length) {
      FileInfo info;
      if (!file_->Info(&info).ok()) return;
      Undo undo{offset, std::string(), info.size};
      if (offset < info.size) {
        undo.bytes.resize(static_cast<size_t>(std::min<uint64_t>(length, info.size - offset)));
        size_t read = 0;
        file_->Read(offset, undo.bytes.size(), reinterpret_cast<uint8_t*>(&undo.bytes[0]),
                    &read);
        undo.bytes.resize(read);
      }
      env_->unsynced_[path_].push_back(std::move(undo));
    }

    FaultInjectionEnv* env_;
    std::string path_;
    std::unique_ptr<File> file_;
  };

  // A change not yet made durable: the bytes it overwrote and the length
  // the file had before it.
  struct Undo {
    uint64_t offset;
    std::string bytes;
    uint64_t size;
  };

  static std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
  }

  Status Injected(const Status& status) {
    ++failuresInjected_;
    return status;
  }

  int operations_ = 0;
  int failAt_ = 0;
  int crashAt_ = 0;
  Status failure_;
  std::vector<Rule> always_;
  std::vector<std::pair<LockSlot, Status>> lockRefusals_;
  int failuresInjected_ = 0;
  int pauses_ = 0;
  uint64_t bytesRead_ = 0;
  std::vector<std::string> log_;
  std::map<std::string, std::vector<Undo>> unsynced_;
  std::vector<std::string> created_;
};

#endif  // TARVENNA_TESTS_ENGINE_FAULT_INJECTION_ENV_H_
