/*
 * Runs a throwaway PostgreSQL server for the test program by shelling out to pg_config, initdb,
 * pg_ctl and psql. Get starts it once, on the first call. Start initializes a data directory in a
 * fresh temporary folder, starts the server with its socket in that folder and creates the
 * tarvenna database; on any failure it calls Stop, so nothing is left behind. Address, Conninfo
 * and Psql all use folder_ as the socket directory. Run as root, AsOwner makes each server command
 * run as nobody, who is given the folder.
 */
#include "tests/shared_tm/pg_cluster.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Returns a command's standard output with trailing newlines and spaces trimmed, so "dir\n"
// becomes "dir"; the result is empty when popen fails.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  return output;
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

PgCluster* the_cluster = nullptr;

}  // namespace

PgCluster* PgCluster::Get(std::string* why) {
  // Start is tried once per process: after a failure, every later call returns null again, with
  // the same stored reason.
  static bool tried = false;
  static std::string failed;
  if (!tried) {
    tried = true;
    // The unique_ptr frees a cluster whose Start failed; only a started one is released into
    // the_cluster, which is never deleted.
    auto cluster = std::make_unique<PgCluster>();
    if (cluster->Start(&failed)) {
      the_cluster = cluster.release();
      std::atexit(StopAll);
    }
  }
  if (!the_cluster && why) *why = failed;
  return the_cluster;
}

void PgCluster::StopAll() {
  if (the_cluster) the_cluster->Stop();
}

std::string PgCluster::AsOwner(const std::string& command) const {
  if (geteuid() != 0) return command;
  return "runuser -u nobody -- " + command;
}

bool PgCluster::Start(std::string* why) {
  // With stderr dropped, a missing pg_config gives an empty bin_. The reason then says "not
  // installed", which the tests look for so that they skip rather than fail.
  bin_ = Output("pg_config --bindir 2>/dev/null");
  if (bin_.empty() || access((bin_ + "/initdb").c_str(), X_OK) != 0) {
    *why = "PostgreSQL's server is not installed (scripts/install-deps installs it)";
    return false;
  }
  char folder[] = "/tmp/tarvenna-pg-XXXXXX";
  if (!mkdtemp(folder)) {
    *why = "no temporary folder";
    return false;
  }
  folder_ = folder;
  if (geteuid() == 0 && !Run("chown nobody " + folder_)) {
    *why = "could not give the cluster's folder to nobody";
    return false;
  }
  const std::string log = folder_ + "/server.log";
  if (!Run(AsOwner(bin_ + "/initdb -D " + folder_ + "/data -U tarvenna -A trust" +
                   " -E UTF8 --locale=C --no-sync > " + folder_ + "/initdb.log 2>&1"))) {
    *why = "initdb failed: " + Output("cat " + folder_ + "/initdb.log");
    Stop();
    return false;
  }
  // Only a Unix socket in the folder: nothing listens on the network.
  if (!Run(AsOwner(bin_ + "/pg_ctl -D " + folder_ + "/data -l " + log + " -w -s" +
                   " -o \"-k " + folder_ + " -c listen_addresses='' -c fsync=off" +
                   " -c max_connections=40\" start"))) {
    *why = "the server did not start: " + Output("cat " + log);
    Stop();
    return false;
  }
  // running_ is set before the checks, so that Stop after a failed check also stops the server.
  running_ = true;
  if (!Psql("SELECT 1", "postgres") ||
      !Psql("CREATE DATABASE tarvenna", "postgres")) {
    *why = "the server does not answer: " + Output("cat " + log);
    Stop();
    return false;
  }
  return true;
}

void PgCluster::Stop() {
  if (running_) {
    Run(AsOwner(bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate -w -s stop"));
    running_ = false;
  }
  // Clearing folder_, with running_ already false, makes a second Stop do nothing.
  if (!folder_.empty()) Run("rm -rf " + folder_);
  folder_.clear();
}

bool PgCluster::Restart() {
  return Run(AsOwner(bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate -w -s -l " +
                     folder_ + "/server.log restart"));
}

std::string PgCluster::Address(const std::string& tm, const std::string& database,
                               const std::string& role) const {
  return "postgresql:///" + database + "?host=" + folder_ + "&user=" + role + "&tm=" + tm;
}

std::string PgCluster::Conninfo(const std::string& database, const std::string& role) const {
  return "host=" + folder_ + " dbname=" + database + " user=" + role;
}

bool PgCluster::Psql(const std::string& sql, const std::string& database) const {
  const std::string file = folder_ + "/statement.sql";
  FILE* out = std::fopen(file.c_str(), "w");
  if (!out) return false;
  std::fputs(sql.c_str(), out);
  std::fclose(out);
  // ON_ERROR_STOP makes psql exit nonzero at the first failing statement, so Run reports it; -X
  // ignores any psqlrc.
  return Run(bin_ + "/psql -q -X -v ON_ERROR_STOP=1 -h " + folder_ + " -U tarvenna -d " +
             database + " -f " + file + " > /dev/null 2>&1");
}
