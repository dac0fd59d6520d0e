// PgConnection: one connection to a PostgreSQL server through libpq, and
// the statements a shared TM runs on it.
//
// Every value reaches the server as a bound parameter, never as part of a
// statement's text, so no text of a user's can change what a statement
// does. Results come back as text; bytea values are decoded to their bytes.
// The connection honours libpq's usual settings: the connection string or
// URI, the environment (PGHOST, PGSSLMODE, ...), the password file and
// service files.

#ifndef TARVENNA_SHARED_TM_PG_CONNECTION_H_
#define TARVENNA_SHARED_TM_PG_CONNECTION_H_

#include <memory>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

// One value for a statement: text, or bytes sent as they are (bytea).
struct PgParam {
  std::string value;
  bool binary = false;
  static PgParam Text(std::string text) { return PgParam{std::move(text), false}; }
  static PgParam Bytes(std::string bytes) { return PgParam{std::move(bytes), true}; }
};

class PgResult {
 public:
  explicit PgResult(pg_result* result = nullptr) : result_(result) {}
  // A result that is ok, for a step that needed no statement.
  static PgResult Ok();
  ~PgResult();
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  // The statement ran (and returned rows, or none).
  bool ok() const;
  int rows() const;
  std::string Text(int row, int column) const;
  // A bytea column's bytes.
  std::string Bytes(int row, int column) const;
  long long Integer(int row, int column) const;
  bool IsNull(int row, int column) const;
  // The server's SQLSTATE for a failed statement ("23505", ...); empty
  // when none was given, as when the connection was lost.
  std::string sqlState() const;
  std::string error() const;

 private:
  pg_result* result_;
};

class PgConnection {
 public:
  // Connects as `conninfo` (a libpq connection string or URI) says. Null,
  // with libpq's message in *why, when it cannot.
  static std::unique_ptr<PgConnection> Connect(const std::string& conninfo,
                                               std::string* why);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  PgResult Exec(const std::string& sql, const std::vector<PgParam>& params = {});
  // A COPY ... FROM STDIN in three steps, so that rows can be sent while
  // they are still being made and the server stores the first ones
  // meanwhile. Between StartCopyIn and EndCopyIn the connection runs no
  // other statement. StartCopyIn returns the failed result, or an ok one
  // once the server waits for rows; SendCopyData sends rows in COPY's text
  // format (false once the connection failed); EndCopyIn ends the COPY,
  // abandoning it with `abandon` when not null, and returns its result:
  // whether the server took every row sent.
  PgResult StartCopyIn(const std::string& sql);
  bool SendCopyData(const std::string& rows);
  PgResult EndCopyIn(const char* abandon = nullptr);
  // Whether the connection still stands (false once the server went away).
  bool Alive() const;
  // The role the server knows this session as.
  std::string UserName() const;

 private:
  explicit PgConnection(pg_conn* connection) : connection_(connection) {}
  pg_conn* connection_;
};

#endif  // TARVENNA_SHARED_TM_PG_CONNECTION_H_
