// PgCluster: a private PostgreSQL server for the shared TM's tests, made
// in a temporary folder (initdb), reached through a Unix socket there and
// nowhere else, and stopped and removed at the end, also when tests fail.
// PostgreSQL refuses to run as root: run as root, the cluster belongs to
// "nobody".

#ifndef TARVENNA_TESTS_SHARED_TM_PG_CLUSTER_H_
#define TARVENNA_TESTS_SHARED_TM_PG_CLUSTER_H_

#include <string>

class PgCluster {
 public:
  // The one cluster of the test program, started on first use. Null, with
  // why in *why, when PostgreSQL is not installed or does not start.
  static PgCluster* Get(std::string* why);
  // Stops it, if it was started; the test program's end does this.
  static void StopAll();

  // An address of a TM named `tm` in database `database` for role `role`.
  std::string Address(const std::string& tm, const std::string& database = "tarvenna",
                      const std::string& role = "tarvenna") const;
  // A libpq connection string to the database, for the tests' own SQL.
  std::string Conninfo(const std::string& database = "tarvenna",
                       const std::string& role = "tarvenna") const;
  // Runs `sql` with psql as the cluster's owner; false when psql fails.
  bool Psql(const std::string& sql, const std::string& database = "tarvenna") const;
  // Stops the server at once and starts it again, as a crash and restart
  // would: every connection is cut.
  bool Restart();

 private:
  bool Start(std::string* why);
  void Stop();
  std::string AsOwner(const std::string& command) const;

  std::string folder_;
  std::string bin_;
  bool running_ = false;
};

#endif  // TARVENNA_TESTS_SHARED_TM_PG_CLUSTER_H_
