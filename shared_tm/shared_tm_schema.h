// The tables shared TMs live in, made and brought up to date by the
// program itself. Several TMs share one database; the schema's version is
// recorded in it, so that a newer program can tell what it finds:
//
//   tarvenna_schema  one row: the version of the tables below
//   tarvenna_tm      a TM: its name, locales and encoding (its texts' bytes
//                    are in that encoding, as in a TM file)
//   tarvenna_entry   an entry of a TM: its texts as bytes (bytea), kept
//                    unique per TM by a digest of source, target and type,
//                    so that two writers can never both add one text pair;
//                    its source key's words (and its target's), each as
//                    "TM:hex of the word's bytes", indexed by GIN so that
//                    candidates are found by words inside the database;
//                    the order entries were added (an edit counts as an
//                    addition, as in a TM file); who made and last changed
//                    it, and when
//   tarvenna_word    per TM and source word, about how many entries hold
//                    it: only for choosing which words to look up first,
//                    so it may lag behind the entries without harm
//
// Texts never hold a zero byte, so the digest's input, the three texts
// with a zero byte between them, names one text pair only.

#ifndef TARVENNA_SHARED_TM_SHARED_TM_SCHEMA_H_
#define TARVENNA_SHARED_TM_SHARED_TM_SCHEMA_H_

#include <string>

class PgConnection;

constexpr int kSharedTmSchemaVersion = 1;

// Makes the tables, or brings older ones up to this version, under a lock
// that keeps two programs from doing it at once. False, with why, when
// that cannot be done (no rights to, or tables of a newer program).
bool EnsureSharedTmSchema(PgConnection& connection, std::string* why);

#endif  // TARVENNA_SHARED_TM_SHARED_TM_SCHEMA_H_
