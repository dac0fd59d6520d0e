// CopyStream: one COPY ... FROM STDIN whose rows a thread of its own sends,
// so that the program goes on making the next rows while the server stores
// the last ones.
//
// The server stores rows unevenly: now and then it stops reading to merge
// its GIN indexes' pending lists, and a socket's buffer holds only a few
// hundred rows. Sent from the thread that makes them, the rows' making
// and their storing took turns, and an import cost the sum of both; with
// a queue of a few megabytes between them, it costs the larger.
//
// While the stream is open its thread owns the connection: nothing else
// may use the connection until Finish or Abandon returns.

#ifndef TARVENNA_SHARED_TM_COPY_STREAM_H_
#define TARVENNA_SHARED_TM_COPY_STREAM_H_

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "shared_tm/pg_connection.h"

class CopyStream {
 public:
  // Starts `sql`, a COPY ... FROM STDIN, on `connection`; *started is its
  // result (not ok when the server refused it, and then the stream is
  // closed).
  CopyStream(PgConnection& connection, const std::string& sql, PgResult* started);
  // Abandons a stream neither finished nor abandoned.
  ~CopyStream();
  CopyStream(const CopyStream&) = delete;
  CopyStream& operator=(const CopyStream&) = delete;

  bool open() const { return open_; }
  // Queues rows in COPY's text format, waiting while the queue is full.
  // False once sending failed (the connection broke): Finish says why.
  bool Write(std::string rows);
  // Sends what is queued and ends the COPY: whether the server took every
  // row.
  PgResult Finish();
  // Ends the COPY without storing any of its rows.
  void Abandon();

 private:
  static constexpr size_t kQueuedBytes = 16 << 20;

  void Send();
  // Stops the thread after the queue is sent (or dropped, when `drop`).
  void Stop(bool drop);

  PgConnection& connection_;
  bool open_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  size_t queuedBytes_ = 0;
  bool closing_ = false;
  bool failed_ = false;
  std::thread sender_;
};

#endif  // TARVENNA_SHARED_TM_COPY_STREAM_H_
