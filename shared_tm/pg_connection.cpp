/*
 * Wraps libpq. PgConnection runs parameterised statements and the three COPY steps, each returning
 * a PgResult that owns its libpq result and frees it once, on destruction or move assignment.
 * OneLine turns libpq and server messages into single lines for error() and Connect.
 */
#include "shared_tm/pg_connection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <string>

namespace {

// A message of libpq's or the server's as one line for the user: without
// the severity in front ("ERROR:  "), its lines and tabs joined by blanks.
std::string OneLine(const std::string& message) {
  std::string text = message;
  // A message "ERROR:  duplicate key" followed by a line break and "DETAIL: x" becomes "duplicate
  // key DETAIL: x". Each run of breaks, tabs and blanks becomes one blank, with none leading or
  // trailing.
  for (const char* severity : {"ERROR:  ", "FATAL:  "}) {
    if (text.compare(0, std::char_traits<char>::length(severity), severity) == 0) {
      text.erase(0, std::char_traits<char>::length(severity));
    }
  }
  std::string line;
  for (char c : text) {
    const bool space = c == '\n' || c == '\t' || c == '\r' || c == ' ';
    if (space) {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

PgResult::~PgResult() {
  if (result_) PQclear(result_);
}

PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    if (result_) PQclear(result_);
    result_ = other.result_;
    other.result_ = nullptr;
  }
  return *this;
}

// An empty result with command-ok status, made without a connection, which ok() accepts.
PgResult PgResult::Ok() { return PgResult(PQmakeEmptyPGresult(nullptr, PGRES_COMMAND_OK)); }

bool PgResult::ok() const {
  // A null result, as from a moved-from object or from libpq running out of memory, counts as
  // failed.
  if (!result_) return false;
  const ExecStatusType status = PQresultStatus(result_);
  // A COPY's start is ok once the server waits for its rows.
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN;
}

// Failed results report no rows, so loops over rows() skip them.
int PgResult::rows() const { return ok() ? PQntuples(result_) : 0; }

// Row and column are not checked; callers must keep them in range.
std::string PgResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<size_t>(PQgetlength(result_, row, column)));
}

std::string PgResult::Bytes(int row, int column) const {
  size_t length = 0;
  // Decodes the bytea text form; a failed decode gives an empty string.
  unsigned char* bytes = PQunescapeBytea(
      reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
  if (!bytes) return std::string();
  std::string decoded(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return decoded;
}

long long PgResult::Integer(int row, int column) const {
  // A NULL field reads as an empty string and so as 0; IsNull tells the two apart.
  return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

bool PgResult::IsNull(int row, int column) const {
  return PQgetisnull(result_, row, column) != 0;
}

std::string PgResult::sqlState() const {
  const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
  return state ? state : "";
}

std::string PgResult::error() const {
  if (!result_) return "no result";
  const char* primary = PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY);
  // The primary message alone leaves out the detail and the hint; the full message is used when
  // that field is missing.
  return OneLine(primary ? primary : PQresultErrorMessage(result_));
}

std::unique_ptr<PgConnection> PgConnection::Connect(const std::string& conninfo,
                                                    std::string* why) {
  // libpq returns null only when it cannot allocate the connection; a failed connection still has
  // to be finished to free it.
  pg_conn* connection = PQconnectdb(conninfo.c_str());
  if (!connection || PQstatus(connection) != CONNECTION_OK) {
    if (why) *why = connection ? OneLine(PQerrorMessage(connection)) : "out of memory";
    if (connection) PQfinish(connection);
    return nullptr;
  }
  // Messages of the server's own (notices of created indexes and the like)
  // are not the user's business.
  PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
  return std::unique_ptr<PgConnection>(new PgConnection(connection));
}

PgConnection::~PgConnection() { PQfinish(connection_); }

PgResult PgConnection::Exec(const std::string& sql, const std::vector<PgParam>& params) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const PgParam& param : params) {
    values.push_back(param.value.data());
    lengths.push_back(static_cast<int>(param.value.size()));
    // Binary parameters are sent in format 1 with their exact length; the final 0 asks for text
    // results, which Text and Integer read.
    formats.push_back(param.binary ? 1 : 0);
  }
  // Text values go NUL-terminated, as libpq reads them; std::string's data
  // is.
  return PgResult(PQexecParams(connection_, sql.c_str(), static_cast<int>(params.size()),
                               nullptr, values.data(), lengths.data(), formats.data(), 0));
}

PgResult PgConnection::StartCopyIn(const std::string& sql) {
  return PgResult(PQexec(connection_, sql.c_str()));
}

bool PgConnection::SendCopyData(const std::string& rows) {
  return PQputCopyData(connection_, rows.data(), static_cast<int>(rows.size())) == 1;
}

// With `abandon` set the server fails the COPY with that message. The results are read to the end
// so the connection can run its next statement.
PgResult PgConnection::EndCopyIn(const char* abandon) {
  PQputCopyEnd(connection_, abandon);
  // The COPY's own result, then the end of the results.
  PgResult result(PQgetResult(connection_));
  while (pg_result* more = PQgetResult(connection_)) PQclear(more);
  return result;
}

bool PgConnection::Alive() const { return PQstatus(connection_) == CONNECTION_OK; }

std::string PgConnection::UserName() const {
  const char* user = PQuser(connection_);
  return user ? user : "";
}
