// A shared TM beside a TM file and beside PostgreSQL's trigram search, on
// the same pairs in one run, on a private PostgreSQL server (a Unix socket
// in a temporary folder, as the tests start one):
//
//   build/bench/shared_tm_bench [ENTRIES] [QUERIES]
//
// ENTRIES generated pairs (100,000 by default) are imported into a TM file
// and into a shared TM; QUERIES of their sources (100 by default) each get
// one word replaced by another. Each query's best hit at 75 % is asked of
// the TM file (the reference), of the shared TM, and of pg_trgm (a GIN
// trigram index on the same sources, similarity threshold 0.75, best by
// similarity): how often each finds the TM file's best hit (recall), and
// the time per query. Then the shared TM's export to TMX 1.4b, timed.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/tsv_generator.h"
#include "engine/file_tm.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tab_delimited.h"
#include "shared_tm/open_any_tm.h"
#include "shared_tm/pg_connection.h"
#include "tests/shared_tm/pg_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(share * (values.size() - 1))];
}

// A source with one of its words replaced by another.
std::string OneWordChanged(const std::string& source, TsvGenerator& words, std::mt19937& random) {
  std::vector<std::string> parts;
  std::istringstream in(source);
  for (std::string part; in >> part;) parts.push_back(part);
  if (parts.empty()) return source;
  parts[random() % parts.size()] = words.Word();
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text;
}

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "shared_tm_bench: %s\n", why.c_str());
  PgCluster::StopAll();
  std::exit(1);
}

struct Method {
  const char* name;
  int found = 0;  // queries whose reference best hit it found
  std::vector<double> millis;
};

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int queries = argc > 2 ? std::atoi(argv[2]) : 100;
  std::string why;
  PgCluster* cluster = PgCluster::Get(&why);
  if (!cluster) Die(why);

  char folder[] = "/tmp/tarvenna-bench-XXXXXX";
  if (!mkdtemp(folder)) Die("no scratch folder");
  const std::string pairs = std::string(folder) + "/pairs.txt";
  TsvGenerator generator;
  const std::vector<TsvLine> lines = generator.Lines(entries);
  {
    std::FILE* out = std::fopen(pairs.c_str(), "wb");
    for (const TsvLine& line : lines) {
      std::fprintf(out, "%s\t%s\n", line.source.c_str(), line.target.c_str());
    }
    std::fclose(out);
  }

  TmOpenOptions options;
  options.writable = options.createIfMissing = options.replaceExisting = true;
  options.forNew = TmInfo{"EN-US", "FR-FR", "windows-1252"};
  FileTm file;
  if (file.Open(std::string(folder) + "/bench.vrx", options) != OpenResult::kOpened) {
    Die("no TM file");
  }
  auto start = Clock::now();
  ImportTabDelimited(file, pairs);
  const double fileImport = Seconds(start);
  std::unique_ptr<TranslationMemory> shared;
  if (OpenAnyTm(cluster->Address("bench"), options, &shared) != OpenResult::kOpened) {
    Die("no shared TM");
  }
  start = Clock::now();
  ImportTabDelimited(*shared, pairs);
  const double sharedImport = Seconds(start);
  std::printf("%d entries: TM file %d, shared TM %d\n", entries, file.EntryCount(),
              shared->EntryCount());

  // The trigram index over the same sources.
  std::unique_ptr<PgConnection> sql = PgConnection::Connect(cluster->Conninfo(), &why);
  if (!sql) Die(why);
  start = Clock::now();
  for (const char* statement :
       {"CREATE EXTENSION IF NOT EXISTS pg_trgm",
        "CREATE TABLE trgm AS SELECT entry_id, convert_from(source, 'WIN1252') AS source"
        " FROM tarvenna_entry",
        "CREATE INDEX trgm_source ON trgm USING gin (source gin_trgm_ops)", "ANALYZE trgm",
        
        "SET pg_trgm.similarity_threshold = 0.75"}) {
    PgResult done = sql->Exec(statement);
    if (!done.ok()) Die(done.error());
  }
  const double trigramIndex = Seconds(start);

  std::mt19937 random(75);
  Method sharedTm{"shared TM", 0, {}};
  Method trigram{"pg_trgm", 0, {}};
  std::vector<double> fileMillis;
  int referenceHits = 0;
  QueryOptions best;
  best.maxHits = 1;
  for (int q = 0; q < queries; ++q) {
    const std::string text =
        OneWordChanged(lines[random() % lines.size()].source, generator, random);
    start = Clock::now();
    const std::vector<TmHit> reference = file.Query(text, best);
    fileMillis.push_back(Seconds(start) * 1000);
    if (reference.empty()) continue;
    ++referenceHits;
    TmEntry expected;
    file.Get(reference[0].id, &expected);

    start = Clock::now();
    const std::vector<TmHit> hits = shared->Query(text, best);
    sharedTm.millis.push_back(Seconds(start) * 1000);
    TmEntry got;
    if (!hits.empty() && shared->Get(hits[0].id, &got) && got == expected &&
        hits[0].score == reference[0].score) {
      ++sharedTm.found;
    }

    // Text in the database's encoding (UTF-8) for pg_trgm.
    std::string utf8;
    for (unsigned char c : text) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    start = Clock::now();
    PgResult found = sql->Exec(
        "SELECT entry_id FROM trgm WHERE source % $1 ORDER BY similarity(source, $1) DESC",
        {PgParam::Text(utf8)});
    trigram.millis.push_back(Seconds(start) * 1000);
    for (int row = 0; row < found.rows(); ++row) {
      TmEntry candidate;
      if (shared->Get(EntryId(static_cast<uint64_t>(found.Integer(row, 0))), &candidate) &&
          candidate == expected) {
        ++trigram.found;
        break;
      }
    }
  }

  start = Clock::now();
  const std::string tmx = std::string(folder) + "/out.tmx";
  const ExportReport exported = ExportTmx14(*shared, tmx, "bench", "1", false);
  const double sharedExport = Seconds(start);
  start = Clock::now();
  ExportTmx14(file, tmx, "bench", "1", false);
  const double fileExport = Seconds(start);

  std::printf("\n| | TM file | shared TM | pg_trgm |\n|---|---|---|---|\n");
  std::printf("| import of %d pairs | %.1f s | %.1f s | (index %.1f s) |\n", entries,
              fileImport, sharedImport, trigramIndex);
  std::printf("| queries with a hit at 75 %% (of %d) | %d | | |\n", queries, referenceHits);
  std::printf("| found the TM file's best hit | %d | %d | %d |\n", referenceHits, sharedTm.found,
              trigram.found);
  std::printf("| query, median | %.2f ms | %.2f ms | %.2f ms |\n", Percentile(fileMillis, 0.5),
              Percentile(sharedTm.millis, 0.5), Percentile(trigram.millis, 0.5));
  std::printf("| query, 90th percentile | %.2f ms | %.2f ms | %.2f ms |\n",
              Percentile(fileMillis, 0.9), Percentile(sharedTm.millis, 0.9),
              Percentile(trigram.millis, 0.9));
  std::printf("| export to TMX 1.4b | %.1f s | %.1f s%s | |\n", fileExport, sharedExport,
              exported.ok() ? "" : " (failed)");
  std::string cleanup = std::string("rm -rf ") + folder;
  std::system(cleanup.c_str());
  return 0;
}
