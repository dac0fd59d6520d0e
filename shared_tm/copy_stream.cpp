/*
 * Runs one COPY on a sender thread fed through a byte-bounded queue. Write appends under the
 * mutex, and Send pops each batch and sends it with the lock released. Stop sets closing_, wakes
 * the thread and joins it, after the queue has been drained or dropped.
 */
#include "shared_tm/copy_stream.h"

#include <utility>

CopyStream::CopyStream(PgConnection& connection, const std::string& sql, PgResult* started)
    : connection_(connection) {
  *started = connection_.StartCopyIn(sql);
  if (!started->ok()) return;
  open_ = true;
  sender_ = std::thread([this] { Send(); });
}

CopyStream::~CopyStream() {
  if (open_) Abandon();
}

bool CopyStream::Write(std::string rows) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits while 16 MiB or more are queued; a single write can still push the total past that
  // limit.
  changed_.wait(lock, [this] { return failed_ || queuedBytes_ < kQueuedBytes; });
  if (failed_) return false;
  queuedBytes_ += rows.size();
  queue_.push_back(std::move(rows));
  changed_.notify_all();
  return true;
}

void CopyStream::Send() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    // The queue can be empty here only once closing_ is set, so a non-dropping Stop sends
    // everything first.
    if (queue_.empty()) return;
    std::string rows = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    const bool sent = connection_.SendCopyData(rows);
    lock.lock();
    queuedBytes_ -= rows.size();
    if (!sent) {
      failed_ = true;
      queue_.clear();
      queuedBytes_ = 0;
    }
    changed_.notify_all();
    if (failed_) return;
  }
}

void CopyStream::Stop(bool drop) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    if (drop) {
      queue_.clear();
      queuedBytes_ = 0;
    }
    changed_.notify_all();
  }
  sender_.join();
  open_ = false;
}

PgResult CopyStream::Finish() {
  if (!open_) return PgResult::Ok();
  Stop(false);
  // A non-null message makes the server reject the whole COPY.
  return connection_.EndCopyIn(failed_ ? "the rows could not be sent" : nullptr);
}

void CopyStream::Abandon() {
  if (!open_) return;
  Stop(true);
  connection_.EndCopyIn("the change was taken back");
}
