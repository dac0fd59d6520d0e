#include "shared_tm/shared_tm_schema.h"

#include "shared_tm/pg_connection.h"

namespace {

// Any number no other program takes its advisory locks by: "TarvTM".
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(5461727654)";

const char* const kVersion1[] = {
    "CREATE TABLE tarvenna_schema (version integer NOT NULL)",
    "CREATE TABLE tarvenna_tm ("
    " tm_id serial PRIMARY KEY,"
    " name text NOT NULL UNIQUE,"
    " source_locale text NOT NULL,"
    " target_locale text NOT NULL,"
    " encoding text NOT NULL,"
    " created_at timestamptz NOT NULL DEFAULT now(),"
    " created_by text NOT NULL DEFAULT current_user)",
    "CREATE SEQUENCE tarvenna_entry_order",
    "CREATE TABLE tarvenna_entry ("
    " entry_id bigserial PRIMARY KEY,"
    " tm_id integer NOT NULL REFERENCES tarvenna_tm ON DELETE CASCADE,"
    " added_order bigint NOT NULL DEFAULT nextval('tarvenna_entry_order'),"
    " source bytea NOT NULL,"
    " target bytea NOT NULL,"
    " type bytea NOT NULL,"
    " ident bytea NOT NULL,"
    " x integer NOT NULL, y integer NOT NULL, cx integer NOT NULL, cy integer NOT NULL,"
    " key_words text[] NOT NULL,"
    " key_word_count integer NOT NULL,"
    " target_words text[] NOT NULL,"
    " texts_digest bytea GENERATED ALWAYS AS"
    "  (sha256(source || '\\x00'::bytea || target || '\\x00'::bytea || type)) STORED,"
    " created_at timestamptz NOT NULL DEFAULT now(),"
    " created_by text NOT NULL,"
    " changed_at timestamptz NOT NULL DEFAULT now(),"
    " changed_by text NOT NULL,"
    " UNIQUE (tm_id, texts_digest))",
    "CREATE INDEX tarvenna_entry_by_order ON tarvenna_entry (tm_id, added_order)",
    "CREATE INDEX tarvenna_entry_by_word ON tarvenna_entry USING gin (key_words)",
    "CREATE INDEX tarvenna_entry_by_target_word ON tarvenna_entry USING gin (target_words)",
    "CREATE TABLE tarvenna_word ("
    " tm_id integer NOT NULL REFERENCES tarvenna_tm ON DELETE CASCADE,"
    " word text NOT NULL,"
    " entries bigint NOT NULL,"
    " PRIMARY KEY (tm_id, word))",
    "INSERT INTO tarvenna_schema VALUES (1)",
};

// The version the database holds: 0 for none.
bool StoredVersion(PgConnection& connection, int* version, std::string* why) {
  PgResult exists = connection.Exec("SELECT to_regclass('tarvenna_schema') IS NOT NULL");
  if (!exists.ok()) {
    *why = exists.error();
    return false;
  }
  if (exists.Text(0, 0) != "t") {
    *version = 0;
    return true;
  }
  PgResult stored = connection.Exec("SELECT max(version) FROM tarvenna_schema");
  if (!stored.ok()) {
    *why = stored.error();
    return false;
  }
  *version = stored.IsNull(0, 0) ? 0 : static_cast<int>(stored.Integer(0, 0));
  return true;
}

bool Run(PgConnection& connection, const std::string& sql, std::string* why) {
  PgResult result = connection.Exec(sql);
  if (!result.ok()) *why = result.error();
  return result.ok();
}

}  // namespace

bool EnsureSharedTmSchema(PgConnection& connection, std::string* why) {
  int version = 0;
  if (!StoredVersion(connection, &version, why)) return false;
  if (version == kSharedTmSchemaVersion) return true;
  if (version > kSharedTmSchemaVersion) {
    *why = "the database holds the tables of a newer version of this program (schema " +
           std::to_string(version) + ")";
    return false;
  }
  if (!Run(connection, "BEGIN", why)) return false;
  // Another program may have made them while this one waited for the lock.
  bool done = Run(connection, kSchemaLock, why) &&
              StoredVersion(connection, &version, why);
  if (done && version == 0) {
    for (const char* statement : kVersion1) {
      if (!(done = Run(connection, statement, why))) break;
    }
  }
  if (!done) {
    connection.Exec("ROLLBACK");
    return false;
  }
  return Run(connection, "COMMIT", why);
}
