// TMs of 10,000, 100,000 and 1,000,000 entries: import, open, queries, the
// walk of the hits, both exports and memory, each beside the same work done
// by the plain algorithm (a duplicate test and a query that score every
// record) wherever that finishes in reasonable time.
//
//   build/bench/tm_bench [--sizes=10000,100000,1000000] [Google Benchmark flags]
//
// After Google Benchmark's own report comes a table of the figures and their
// ratios, the one to copy into bench/README.md. Scratch files go to
// $TMPDIR/tarvenna-bench and stay there between runs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/mixed_script_text.h"
#include "bench/tsv_generator.h"
#include "engine/test_peers.h"
#include "documents/document_file.h"
#include "documents/pretranslation.h"
#include "engine/file_tm.h"
#include "engine/hit_explanation.h"
#include "engine/number_adaptation.h"
#include "engine/text_matcher.h"
#include "engine/tm_store.h"
#include "interchange/export_opentag.h"
#include "interchange/export_tmx.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tab_delimited.h"
#include "interchange/import_tmx.h"
#include "engine/windows1252.h"
#include "tools/batch_query.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPlainQueryLimit = 100000;   // plain queries and opens
constexpr int kPlainImportLimit = 10000;   // the plain import is quadratic
constexpr int kBatchQueries = 10000;
constexpr int kQueriesPerProcess = 20;     // sampled, then scaled up

// A generated TM file, its tab-delimited source and a fixed mix of queries.
struct Dataset {
  int entries = 0;
  std::string tsv;
  std::string tm;
  std::vector<TsvLine> lines;
  std::vector<std::string> queries;
};

std::string ScratchPath(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() / "tarvenna-bench";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Exact sources, near ones, distant word salads and single words, five each.
std::vector<std::string> QueryMix(TsvGenerator& generator,
                                  const std::vector<TsvLine>& lines) {
  std::vector<std::string> queries;
  for (int i = 0; i < 5; ++i) {
    queries.push_back(lines[(i * 7919 + 13) % lines.size()].source);
    queries.push_back(generator.NearDuplicate(lines[(i * 104729 + 7) % lines.size()].source));
    std::string distant;
    for (int w = 0; w < 8; ++w) distant += (w ? " " : "") + generator.Word();
    queries.push_back(distant);
  }
  queries.push_back(generator.CommonWord(1));    // very common
  queries.push_back(generator.CommonWord(40));
  queries.push_back(generator.CommonWord(900));
  queries.push_back(generator.RareWord());
  queries.push_back(generator.RareWord());
  return queries;
}

Dataset& GetDataset(int entries) {
  static std::map<int, Dataset> datasets;
  Dataset& data = datasets[entries];
  if (data.entries != 0) return data;
  data.entries = entries;
  data.tsv = ScratchPath("lines-" + std::to_string(entries) + ".txt");
  data.tm = ScratchPath("tm-" + std::to_string(entries) + ".vrx");
  TsvGenerator generator;
  data.lines = generator.Lines(entries);
  TsvGenerator::Write(data.tsv, data.lines);
  data.queries = QueryMix(generator, data.lines);
  std::remove(data.tm.c_str());
  FileTm storeTm;
  TmStore& store = storeTm.store();
  store.Open(data.tm.c_str(), false, "EN-US", "FR-FR", "windows-1252");
  ImportTabDelimited(storeTm, data.tsv);
  return data;
}

// The same lines and queries with their sources in eight scripts
// (mixed_script_text.h), in a UTF-8 TM.
Dataset& GetUtf8Dataset(int entries) {
  static std::map<int, Dataset> datasets;
  Dataset& data = datasets[entries];
  if (data.entries != 0) return data;
  const Dataset& western = GetDataset(entries);
  data.entries = entries;
  data.tsv = ScratchPath("mixed-" + std::to_string(entries) + ".txt");
  data.tm = ScratchPath("tm-utf8-" + std::to_string(entries) + ".vrx");
  data.lines = MixedScriptLines(western.lines);
  TsvGenerator::Write(data.tsv, data.lines);
  for (const std::string& query : western.queries) {
    data.queries.push_back(MixedScriptText(query));
  }
  std::remove(data.tm.c_str());
  FileTm storeTm;
  TmStore& store = storeTm.store();
  store.Open(data.tm.c_str(), false, "XX-XX", "EN-US", "UTF-8");
  ImportTabDelimited(storeTm, data.tsv);
  return data;
}

Dataset& GetDataset(int entries, bool utf8) {
  return utf8 ? GetUtf8Dataset(entries) : GetDataset(entries);
}

void OpenOrDie(TmStore& store, const std::string& path, bool create,
               bool readOnly = true, const char* encoding = "windows-1252") {
  if (create) std::remove(path.c_str());
  if (store.Open(path.c_str(), readOnly && !create, create ? "EN-US" : nullptr,
                 create ? "FR-FR" : nullptr, encoding) != OpenResult::kOpened) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    std::exit(1);
  }
}

// The query as the plain algorithm runs it: every record scored.
int32_t PlainQuery(TmStore& store, const std::string& text, int32_t threshold,
                   bool concordance, TmMatchList& hits) {
  hits.clear();
  TmEngineTestPeer::FindMatchesByScan(store, text.c_str(), threshold, concordance,
                                      hits);
  hits.sort(MatchSortsBefore);
  return static_cast<int32_t>(hits.size());
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void SetMillis(benchmark::State& state, double seconds) {
  state.SetIterationTime(seconds);
}

void Import(benchmark::State& state, int entries, bool plain) {
  Dataset& data = GetDataset(entries);
  const std::string path = ScratchPath("import.vrx");
  for (auto _ : state) {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    OpenOrDie(store, path, true);
    const auto start = Clock::now();
    if (!plain) {
      ImportTabDelimited(storeTm, data.tsv);
    } else {
      // Each line's duplicate test scores every record added before it.
      TmEntry entry;
      for (const TsvLine& line : data.lines) {
        TmMatchList hits;
        TmEngineTestPeer::FindMatchesByScan(store, line.source.c_str(), 100, false,
                                            hits);
        bool present = false;
        for (const TmMatch& hit : hits) {
          present = present || (store.ReadEntry(entry, hit.entryOffset) &&
                                entry.target == line.target && entry.type == line.type);
        }
        if (!present) {
          store.AddEntry(line.source.c_str(), line.target.c_str(), line.type.c_str(),
                         line.id.c_str(), -1, -1, -1, -1);
        }
      }
      store.SaveIndex();
    }
    SetMillis(state, Seconds(start));
  }
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(entries) * state.iterations(), benchmark::Counter::kIsRate);
}

// The mixed-script lines into a new UTF-8 TM, beside the windows-1252
// import of the same lines in English.
void ImportUtf8(benchmark::State& state, int entries) {
  Dataset& data = GetUtf8Dataset(entries);
  const std::string path = ScratchPath("import-utf8.vrx");
  for (auto _ : state) {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    OpenOrDie(store, path, true, false, "UTF-8");
    const auto start = Clock::now();
    const ImportReport report = ImportTabDelimited(storeTm, data.tsv);
    SetMillis(state, Seconds(start));
    if (!report.ok() || report.counts.failed != 0) {
      state.SkipWithError("the UTF-8 import failed");
    }
  }
}

// Lines that all share one source key, imported into a new TM: each add's
// duplicate test must not compare against all the lines before it.
void ImportSharedKey(benchmark::State& state, int entries, bool plain) {
  const std::string tsv = ScratchPath("numbered-" + std::to_string(entries) + ".txt");
  const std::vector<TsvLine> lines = TsvGenerator::NumberedLines(entries);
  TsvGenerator::Write(tsv, lines);
  const std::string path = ScratchPath("import-numbered.vrx");
  for (auto _ : state) {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    OpenOrDie(store, path, true);
    const auto start = Clock::now();
    if (!plain) {
      ImportTabDelimited(storeTm, tsv);
    } else {
      TmEntry entry;
      for (const TsvLine& line : lines) {
        TmMatchList hits;
        TmEngineTestPeer::FindMatchesByScan(store, line.source.c_str(), 100, false,
                                            hits);
        bool present = false;
        for (const TmMatch& hit : hits) {
          present = present || (store.ReadEntry(entry, hit.entryOffset) &&
                                entry.target == line.target && entry.type == line.type);
        }
        if (!present) {
          store.AddEntry(line.source.c_str(), line.target.c_str(), line.type.c_str(),
                         line.id.c_str(), -1, -1, -1, -1);
        }
      }
      store.SaveIndex();
    }
    SetMillis(state, Seconds(start));
  }
}

// A pasted chapter against a TM of long paragraphs: a query line of 63 KB
// against 2,000 paragraphs of 3 to 5 KB. Each word of an entry counts once,
// so the long line is no near-match of every long paragraph, and the word
// index passes over what cannot reach the threshold.
void LongLineAgainstParagraphs(benchmark::State& state) {
  const std::string tm = ScratchPath("paragraphs.vrx");
  TsvGenerator generator;
  const std::vector<TsvLine> sentences = generator.Lines(40000);
  FileTm storeTm;
  TmStore& store = storeTm.store();
  OpenOrDie(store, tm, true);
  std::string line;
  size_t next = 0;
  for (int paragraph = 0; paragraph < 2000; ++paragraph) {
    std::string text;
    const size_t length = 3000 + static_cast<size_t>(paragraph % 3) * 1000;
    while (text.size() < length) text += sentences[next++ % sentences.size()].source + " ";
    store.AddEntry(text.c_str(), "x", "", "", -1, -1, -1, -1);
    if (line.size() < 63 * 1024) line += text;
  }
  store.SaveIndex();
  store.SetThreshold(75);
  store.Query("warm");  // builds the word index
  double hits = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    hits = store.Query(line.c_str());
    SetMillis(state, Seconds(start));
  }
  state.counters["hits"] = hits;
}

// The same pairs as a TMX 1.4b document, written by this program's export
// (without key properties, as other tools write them), imported into a new
// TM: the figure beside the tab-delimited Import shows what the XML costs.
void ImportTmx(benchmark::State& state, int entries) {
  Dataset& data = GetDataset(entries);
  const std::string tmx = ScratchPath("units-" + std::to_string(entries) + ".tmx");
  {
    FileTm sourceTm;
    TmStore& source = sourceTm.store();
    OpenOrDie(source, data.tm, false);
    if (!ExportTmx14(sourceTm, tmx, "Tarvenna", "1.00", false).ok()) std::exit(1);
  }
  const std::string path = ScratchPath("import-tmx.vrx");
  for (auto _ : state) {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    OpenOrDie(store, path, true);
    const auto start = Clock::now();
    const ImportReport report = ::ImportTmx(storeTm, tmx);
    SetMillis(state, Seconds(start));
    if (!report.ok()) state.SkipWithError("the TMX import failed");
    state.counters["added"] = report.counts.added;
  }
  std::remove(tmx.c_str());
}

// A document to pre-translate: sentences of the TM, near ones and new ones,
// one a line in UTF-8, as the tool reads them.
std::vector<std::string> BatchQueryLines(const Dataset& data) {
  TsvGenerator generator(4711);
  std::vector<std::string> lines;
  for (int i = 0; i < kBatchQueries; ++i) {
    const std::string& known = data.lines[(i * 7919 + 13) % data.lines.size()].source;
    std::string text;
    switch (i % 4) {
      case 0: text = known; break;
      case 1: case 2: text = generator.NearDuplicate(known); break;
      default:
        for (int w = 0; w < 10; ++w) text += (w ? " " : "") + generator.Word();
    }
    lines.push_back(Windows1252ToUtf8(text));
  }
  return lines;
}

// A PO catalog of the batch's 10,000 lines, each a message to translate.
std::string CatalogOf(const std::vector<std::string>& lines) {
  std::string catalog =
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const std::string& line : lines) {
    std::string quoted;
    for (char c : line) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    catalog += "\nmsgid \"" + quoted + "\"\nmsgstr \"\"\n";
  }
  return catalog;
}

// Pre-translating that catalog, as `tarvenna-tm pretranslate` does it: the
// TM opened, the catalog read, filled, written.
void PretranslatePo(benchmark::State& state, int entries) {
  Dataset& data = GetDataset(entries);
  const std::string input = ScratchPath("catalog-" + std::to_string(entries) + ".po");
  const std::string output = ScratchPath("catalog-" + std::to_string(entries) + ".filled.po");
  {
    std::FILE* file = std::fopen(input.c_str(), "wb");
    const std::string catalog = CatalogOf(BatchQueryLines(data));
    std::fwrite(catalog.data(), 1, catalog.size(), file);
    std::fclose(file);
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    FileTm tm;
    OpenOrDie(tm.store(), data.tm, false);
    std::string why;
    const auto document = ReadTranslatableDocument(Env::Default(), input, &why);
    if (!document) state.SkipWithError(why.c_str());
    if (!document) break;
    const PretranslationReport report = Pretranslate(tm, *document, PretranslationOptions());
    if (!WriteTranslatedDocument(Env::Default(), *document, input, output).ok()) {
      state.SkipWithError("the catalog was not written");
    }
    SetMillis(state, Seconds(start));
    state.counters["filled"] = static_cast<double>(report.filled);
  }
}

// 10,000 queries in one process: the TM opened once, every hit written out
// (or each line's best only, as `batch-query --best`).
void BatchQuery(benchmark::State& state, int entries, bool bestOnly) {
  Dataset& data = GetDataset(entries);
  const std::string input = ScratchPath("batch-" + std::to_string(entries) + ".txt");
  {
    std::FILE* file = std::fopen(input.c_str(), "wb");
    for (const std::string& line : BatchQueryLines(data)) {
      std::fprintf(file, "%s\n", line.c_str());
    }
    std::fclose(file);
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    const auto start = Clock::now();
    FileTm storeTm;
    TmStore& store = storeTm.store();
    OpenOrDie(store, data.tm, false);
    std::unique_ptr<SequentialFile> file;
    Env::Default()->OpenSequentialFile(input, &file);
    BatchQueryOptions options;
    options.bestOnly = bestOnly;
    const BatchQueryResult result = RunBatchQuery(storeTm, *file, sink, stderr, options);
    SetMillis(state, Seconds(start));
    if (result.lines != kBatchQueries) state.SkipWithError("lines were lost");
  }
  std::fclose(sink);
}

// The same queries run as scripts without a batch command would: one
// `tarvenna-tm query` process each. Sampled, and scaled to the batch's size.
void QueryPerProcess(benchmark::State& state, int entries) {
  Dataset& data = GetDataset(entries);
  const std::vector<std::string> lines = BatchQueryLines(data);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kQueriesPerProcess; ++i) {
      std::string tool = TARVENNA_TM_EXECUTABLE, command = "query";
      std::string text = lines[i * (kBatchQueries / kQueriesPerProcess)];
      char* argv[] = {tool.data(), command.data(), data.tm.data(), text.data(), nullptr};
      pid_t child;
      int status = 0;
      if (posix_spawn(&child, argv[0], &quiet, nullptr, argv, environ) != 0 ||
          waitpid(child, &status, 0) != child) {
        state.SkipWithError("the tool did not run");
        break;
      }
    }
    SetMillis(state, Seconds(start) * kBatchQueries / kQueriesPerProcess);
  }
  posix_spawn_file_actions_destroy(&quiet);
}

// Opening a saved TM for writing, as the program does: header, key index,
// locks and the check of the index against the header.
void Open(benchmark::State& state, int entries) {
  Dataset& data = GetDataset(entries);
  for (auto _ : state) {
    const auto start = Clock::now();
    FileTm storeTm;
    TmStore& store = storeTm.store();
    OpenOrDie(store, data.tm, false, false);
    SetMillis(state, Seconds(start));
  }
}

void OpenAndFirstQuery(benchmark::State& state, int entries, bool plain) {
  Dataset& data = GetDataset(entries);
  for (auto _ : state) {
    const auto start = Clock::now();
    FileTm storeTm;
    TmStore& store = storeTm.store();
    OpenOrDie(store, data.tm, false);
    TmMatchList hits;
    if (plain) {
      PlainQuery(store, data.queries[0], 75, false, hits);
    } else {
      store.Query(data.queries[0].c_str());
    }
    SetMillis(state, Seconds(start));
  }
}

// One query of the mix per iteration; the median over the mix is the
// figure, since a few one-word queries list a large part of the TM.
void Query(benchmark::State& state, int entries, bool plain, bool concordance,
           int32_t threshold, bool walk, bool utf8 = false) {
  Dataset& data = GetDataset(entries, utf8);
  FileTm storeTm;
  TmStore& store = storeTm.store();
  OpenOrDie(store, data.tm, false);
  store.SetThreshold(threshold);
  store.SetConcordance(concordance);
  store.Query(data.queries[0].c_str());  // builds the word index
  TmMatchList hits;
  std::vector<double> times;
  size_t next = 0;
  double hitCount = 0;
  for (auto _ : state) {
    const std::string& text = data.queries[next++ % data.queries.size()];
    const auto start = Clock::now();
    int32_t n = plain ? PlainQuery(store, text, threshold, concordance, hits)
                      : store.Query(text.c_str());
    if (walk) {
      // The walk reads every hit's entry, as the result list shows them.
      TmEntry entry;
      if (plain) {
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
          store.ReadEntry(entry, it->entryOffset);
        }
      } else {
        for (int32_t p = store.FirstResult(entry, nullptr); p != 0;
             p = store.NextResult(entry, nullptr)) {
        }
      }
    }
    const double seconds = Seconds(start);
    SetMillis(state, seconds);
    times.push_back(seconds);
    hitCount += n;
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2] * 1000;
  state.counters["hits"] = hitCount / static_cast<double>(times.size());
}

// What showing a hit adds to its query: explaining its score and adapting
// its numbers, for each of the first ten hits of each query of the mix
// (the program explains only the selected one). The figures: the median
// query, and the mean cost of one explained hit, in the same run.
void ExplainHits(benchmark::State& state, int entries, bool utf8) {
  Dataset& data = GetDataset(entries, utf8);
  FileTm tm;
  OpenOrDie(tm.store(), data.tm, false);
  const KeyRules rules = KeyRulesFor(tm.Info().encoding);
  tm.Query(data.queries[0], QueryOptions{});  // builds the word index
  std::vector<double> queryTimes;
  double explainSeconds = 0, explained = 0;
  auto start = Clock::now();
  size_t next = 0;
  TmEntry entry;
  for (auto _ : state) {
    const std::string& text = data.queries[next++ % data.queries.size()];
    start = Clock::now();
    const std::vector<TmHit> hits = tm.Query(text, QueryOptions{});
    queryTimes.push_back(Seconds(start));
    for (size_t i = 0; i < hits.size() && i < 10; ++i) {
      // Reading the entry is the list's cost, not the explanation's.
      if (!tm.Get(hits[i].id, &entry)) continue;
      start = Clock::now();
      const HitExplanation e = ExplainHit(text, entry.source, rules, false);
      const AdaptedTarget adapted = AdaptTarget(text, entry.source, entry.target);
      benchmark::DoNotOptimize(e.pieces.data());
      benchmark::DoNotOptimize(adapted.target.data());
      explainSeconds += Seconds(start);
      ++explained;
    }
    SetMillis(state, queryTimes.back());
  }
  std::sort(queryTimes.begin(), queryTimes.end());
  state.counters["query_median_ms"] = queryTimes[queryTimes.size() / 2] * 1000;
  state.counters["explained_hits"] = explained;
  state.counters["us_per_explained_hit"] = explained > 0 ? explainSeconds / explained * 1e6 : 0;
}

void Export(benchmark::State& state, int entries, bool tmx) {
  Dataset& data = GetDataset(entries);
  FileTm storeTm;
  TmStore& store = storeTm.store();
  OpenOrDie(store, data.tm, false);
  const std::string out = ScratchPath(tmx ? "export.tmx" : "export.otf");
  for (auto _ : state) {
    const auto start = Clock::now();
    if (tmx) {
      ExportTmx(storeTm, out, "Tarvenna", "1.00", true);
    } else {
      ExportOpenTag(storeTm, out, "Tarvenna", true);
    }
    SetMillis(state, Seconds(start));
  }
}

// The Add command: one new entry, saved at once. Its save journals the
// whole KeyIndex as last saved, so the cost grows with the TM.
void AddAndSave(benchmark::State& state, int entries) {
  Dataset& data = GetDataset(entries);
  const std::string path = ScratchPath("add.vrx");
  std::filesystem::copy_file(data.tm, path,
                             std::filesystem::copy_options::overwrite_existing);
  FileTm storeTm;
  TmStore& store = storeTm.store();
  OpenOrDie(store, path, false, false);
  int next = 0;
  for (auto _ : state) {
    const std::string source = "Added entry " + std::string(1 + next / 26, 'x') +
                               static_cast<char>('a' + next % 26);
    ++next;
    const auto start = Clock::now();
    store.AddEntry(source.c_str(), "Entr\xE9" "e", "", "", -1, -1, -1, -1);
    store.SaveIndex();
    SetMillis(state, Seconds(start));
  }
}

// The words a search of the targets looks for: the target's forms of a
// very common word, two of middling frequency and two rare ones.
std::vector<std::string> TargetWords(const Dataset& data) {
  std::vector<std::string> words;
  for (size_t i : {size_t{15}, size_t{16}, size_t{17}, size_t{18}, size_t{19}}) {
    words.push_back(data.queries[i]);
  }
  return words;
}

SearchFilter TargetSearch(const std::string& word) {
  SearchFilter filter;
  filter.target.text = word;
  return filter;
}

// A page of hits (or all, when fewer) of a search: what the Find window
// shows first and the time a translator waits for.
constexpr int kSearchPage = 100;

int ReadPage(TmIterator& it) {
  int read = 0;
  for (; it.Valid() && read < kSearchPage; it.Next()) ++read;
  return read;
}

// The first search of the targets after the TM is opened, which builds the
// targets' word index, and then a search of each word of the mix; plain:
// every entry read and tested, as a search without the index does.
void SearchTargets(benchmark::State& state, int entries, bool plain, bool first) {
  Dataset& data = GetDataset(entries);
  const std::vector<std::string> words = TargetWords(data);
  std::unique_ptr<FileTm> tm;
  auto open = [&] {
    tm = std::make_unique<FileTm>();
    if (tm->store().Open(data.tm.c_str(), true, nullptr, nullptr, nullptr) != OpenResult::kOpened) {
      std::exit(1);
    }
  };
  open();
  if (!first) tm->Search(TargetSearch(words[0]));
  std::vector<double> times;
  size_t next = 0;
  for (auto _ : state) {
    if (first) open();
    const std::string& word = words[next++ % words.size()];
    const auto start = Clock::now();
    if (plain) {
      std::unique_ptr<TextMatcher> matcher;
      TextMatcher::Make(TargetSearch(word).target, "windows-1252", &matcher);
      int found = 0;
      for (auto it = tm->NewIterator(); it->Valid() && found < kSearchPage; it->Next()) {
        found += matcher->Matches(it->entry().target);
      }
    } else {
      ReadPage(*tm->Search(TargetSearch(word)));
    }
    const double seconds = Seconds(start);
    SetMillis(state, seconds);
    times.push_back(seconds);
  }
  // The slowest word of the mix is the figure: a rare word's search finds
  // less than a page, and must rule out every other entry.
  state.counters["median_ms"] = *std::max_element(times.begin(), times.end()) * 1000;
}

// A copy of the TM to change, opened for writing.
std::unique_ptr<FileTm> OpenCopy(const Dataset& data) {
  const std::string path = ScratchPath("edit.vrx");
  std::filesystem::copy_file(data.tm, path, std::filesystem::copy_options::overwrite_existing);
  auto tm = std::make_unique<FileTm>();
  TmOpenOptions options;
  options.writable = true;
  if (tm->Open(path, options) != OpenResult::kOpened) std::exit(1);
  return tm;
}

// Entry IDs spread over the whole TM.
std::vector<EntryId> SpreadIds(FileTm& tm, size_t count) {
  std::vector<EntryId> all;
  for (auto it = tm.NewIterator(); it->Valid(); it->Next()) all.push_back(it->id());
  std::vector<EntryId> chosen;
  for (size_t i = 0; i < count; ++i) chosen.push_back(all[(i * 7919) % all.size()]);
  return chosen;
}

// One edit (a new target) or one deletion, committed at once as the
// program commits each of them.
void EditOrDelete(benchmark::State& state, int entries, bool edit) {
  Dataset& data = GetDataset(entries);
  std::unique_ptr<FileTm> tm = OpenCopy(data);
  const std::vector<EntryId> ids = SpreadIds(*tm, 64);
  size_t next = 0;
  for (auto _ : state) {
    const EntryId id = ids[next++ % ids.size()];
    TmEntry entry;
    tm->Get(id, &entry);
    entry.target += " (r)";
    const auto start = Clock::now();
    const ChangeOutcome outcome = edit ? tm->Update(id, entry) : tm->Delete(id);
    tm->Commit();
    SetMillis(state, Seconds(start));
    if (outcome != ChangeOutcome::kDone) state.SkipWithError("not changed");
  }
}

// A compaction of the TM after a tenth of its entries were deleted.
void Compact(benchmark::State& state, int entries) {
  Dataset& data = GetDataset(entries);
  for (auto _ : state) {
    std::unique_ptr<FileTm> tm = OpenCopy(data);
    for (const EntryId& id : SpreadIds(*tm, static_cast<size_t>(entries / 10))) tm->Delete(id);
    tm->store().SaveIndex();
    const auto start = Clock::now();
    if (!tm->Compact()) state.SkipWithError("not compacted");
    SetMillis(state, Seconds(start));
  }
}

// Memory of an open TM once both of its indexes exist.
void Memory(benchmark::State& state, int entries) {
  Dataset& data = GetDataset(entries);
  for (auto _ : state) {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    if (store.Open(data.tm.c_str(), false, nullptr, nullptr, nullptr) !=
        OpenResult::kOpened) {
      std::exit(1);
    }
    const TsvLine& line = data.lines[0];
    store.AddEntry(line.source.c_str(), line.target.c_str(), line.type.c_str(), "",
                   -1, -1, -1, -1);  // refused as present: builds the duplicate index
    store.Query(data.queries[0].c_str());  // builds the word index
    state.counters["key_index_MB"] = store.IndexSize() / 1e6;
    state.counters["index_B_per_entry"] =
        static_cast<double>(TmEngineTestPeer::IndexMemoryUsage(store)) /
        store.EntryCount();
    state.counters["key_index_B_per_entry"] =
        static_cast<double>(store.IndexSize()) / store.EntryCount();
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1e3;
    state.SetIterationTime(0.001);
  }
}

// Collects the runs and prints them as one table with the plain figures
// beside, after Google Benchmark's own report.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Row& row = rows_[BaseName(run.benchmark_name())];
      const bool plain = run.benchmark_name().find("/plain") != std::string::npos;
      double value = run.GetAdjustedRealTime();
      std::string unit = "ms";
      auto median = run.counters.find("median_ms");
      if (median != run.counters.end()) value = median->second;
      auto perEntry = run.counters.find("index_B_per_entry");
      if (perEntry != run.counters.end()) {
        value = perEntry->second;
        unit = "B/entry";
        row.note = "key index " +
                   Format(run.counters.at("key_index_B_per_entry").value) +
                   " B/entry, peak RSS " + Format(run.counters.at("peak_rss_MB").value) + " MB";
      }
      (plain ? row.plain : row.indexed) = value;
      row.unit = unit;
      if (row.order == 0) row.order = ++order_;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    NoteBesides();
    std::vector<std::pair<std::string, Row>> sorted(rows_.begin(), rows_.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    std::printf("\n| work | Tarvenna | plain algorithm | plain / Tarvenna |\n");
    std::printf("|---|---|---|---|\n");
    for (const auto& [name, row] : sorted) {
      std::printf("| %s | %s %s | %s | %s |\n", name.c_str(), Format(row.indexed).c_str(),
                  row.unit.c_str(),
                  row.plain > 0 ? (Format(row.plain) + " " + row.unit).c_str() : "-",
                  row.plain > 0 ? (Format(row.plain / row.indexed) + "x").c_str()
                                : row.note.c_str());
    }
  }

 private:
  struct Row {
    double indexed = 0, plain = 0;
    std::string unit, note;
    int order = 0;
  };

  // Rows without a plain algorithm that are read beside another row.
  void NoteBesides() {
    const struct {
      const char *row, *beside, *words;
    } pairs[] = {
        {"ImportTmx/", "Import/", " the tab-delimited import"},
        {"ImportUtf8/", "Import/", " the windows-1252 import"},
        {"QueryUtf8/", "Query/", " the windows-1252 query"},
        {"BatchQuery10000/", "QueryPerProcess10000/", " one process a query is"},
    };
    for (auto& [name, row] : rows_) {
      for (const auto& pair : pairs) {
        if (name.rfind(pair.row, 0) != 0) continue;
        auto other = rows_.find(pair.beside + name.substr(std::strlen(pair.row)));
        if (other == rows_.end() || row.indexed <= 0) continue;
        const double ratio = other->second.indexed / row.indexed;
        row.note = pair.words + std::string(" ") +
                   Format(ratio >= 1 ? ratio : 1 / ratio) + "x " +
                   (ratio >= 1 ? "slower" : "faster");
        row.note.erase(0, 1);
      }
    }
  }

  static std::string BaseName(std::string name) {
    for (const char* suffix : {"/plain", "/manual_time"}) {
      size_t at;
      while ((at = name.find(suffix)) != std::string::npos) name.erase(at, std::strlen(suffix));
    }
    const size_t iterations = name.find("/iterations:");
    if (iterations != std::string::npos) {
      const size_t end = name.find('/', iterations + 1);
      name.erase(iterations, end == std::string::npos ? std::string::npos : end - iterations);
    }
    return name;
  }

  static std::string Format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.3g",
                  value);
    return text;
  }

  std::map<std::string, Row> rows_;
  int order_ = 0;
};

std::vector<int> ParseSizes(int& argc, char** argv) {
  std::vector<int> sizes = {10000, 100000, 1000000};
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.rfind("--sizes=", 0) != 0) continue;
    sizes.clear();
    for (size_t p = 8; p < argument.size();) {
      size_t comma = argument.find(',', p);
      if (comma == std::string::npos) comma = argument.size();
      sizes.push_back(std::stoi(argument.substr(p, comma - p)));
      p = comma + 1;
    }
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  return sizes;
}

void Register(const std::string& name, int iterations,
              std::function<void(benchmark::State&)> body) {
  auto* b = benchmark::RegisterBenchmark(name.c_str(), body);
  b->UseManualTime()->Unit(benchmark::kMillisecond);
  if (iterations > 0) b->Iterations(iterations);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> sizes = ParseSizes(argc, argv);
  for (int n : sizes) {
    const std::string size = "/" + std::to_string(n);
    const bool big = n > kPlainQueryLimit;
    Register("Import" + size, 1, [n](benchmark::State& s) { Import(s, n, false); });
    if (n <= kPlainImportLimit) {
      Register("Import" + size + "/plain", 1, [n](benchmark::State& s) { Import(s, n, true); });
    }
    if (n <= 100000) {
      Register("ImportSharedKey" + size, 1,
               [n](benchmark::State& s) { ImportSharedKey(s, n, false); });
    }
    if (n <= kPlainImportLimit) {
      Register("ImportSharedKey" + size + "/plain", 1,
               [n](benchmark::State& s) { ImportSharedKey(s, n, true); });
    }
    Register("Open" + size, big ? 5 : 0, [n](benchmark::State& s) { Open(s, n); });
    Register("OpenAndFirstQuery" + size, big ? 3 : 0,
             [n](benchmark::State& s) { OpenAndFirstQuery(s, n, false); });
    if (!big) {
      Register("OpenAndFirstQuery" + size + "/plain", 0,
               [n](benchmark::State& s) { OpenAndFirstQuery(s, n, true); });
    }
    for (bool concordance : {false, true}) {
      for (int32_t threshold : {50, 75, 100}) {
        const std::string name = std::string("Query") + size +
                                 (concordance ? "/concordance" : "/normal") + "/t" +
                                 std::to_string(threshold);
        Register(name, 0, [=](benchmark::State& s) { Query(s, n, false, concordance, threshold, false); });
        if (!big) {
          Register(name + "/plain", 0,
                   [=](benchmark::State& s) { Query(s, n, true, concordance, threshold, false); });
        }
      }
    }
    for (auto [concordance, threshold] : {std::pair{false, 75}, std::pair{true, 50}}) {
      const std::string name = std::string("QueryAndWalk") + size +
                               (concordance ? "/concordance" : "/normal") + "/t" +
                               std::to_string(threshold);
      Register(name, 0, [=](benchmark::State& s) { Query(s, n, false, concordance, threshold, true); });
      if (!big) {
        Register(name + "/plain", 0,
                 [=](benchmark::State& s) { Query(s, n, true, concordance, threshold, true); });
      }
    }
    Register("ImportUtf8" + size, 1, [n](benchmark::State& s) { ImportUtf8(s, n); });
    for (bool concordance : {false, true}) {
      const std::string name = std::string("QueryUtf8") + size +
                               (concordance ? "/concordance" : "/normal") + "/t75";
      Register(name, 0, [=](benchmark::State& s) {
        Query(s, n, false, concordance, 75, false, true);
      });
    }
    for (bool utf8 : {false, true}) {
      Register(std::string("ExplainHits") + size + (utf8 ? "/utf8" : "/windows-1252"), 0,
               [=](benchmark::State& s) { ExplainHits(s, n, utf8); });
    }
    Register("ImportTmx" + size, 1, [n](benchmark::State& s) { ImportTmx(s, n); });
    Register("BatchQuery10000" + size, 1, [n](benchmark::State& s) { BatchQuery(s, n, false); });
    Register("BatchQueryBest10000" + size, 1,
             [n](benchmark::State& s) { BatchQuery(s, n, true); });
    Register("PretranslatePo10000" + size, 1, [n](benchmark::State& s) { PretranslatePo(s, n); });
    Register("QueryPerProcess10000" + size, 1,
             [n](benchmark::State& s) { QueryPerProcess(s, n); });
    Register("ExportOpenTag" + size, big ? 1 : 0, [n](benchmark::State& s) { Export(s, n, false); });
    Register("ExportTmx" + size, big ? 1 : 0, [n](benchmark::State& s) { Export(s, n, true); });
    Register("AddAndSave" + size, big ? 5 : 0, [n](benchmark::State& s) { AddAndSave(s, n); });
    Register("Memory" + size, 1, [n](benchmark::State& s) { Memory(s, n); });
    Register("OpenAndFirstSearchTargets" + size, big ? 3 : 5,
             [n](benchmark::State& s) { SearchTargets(s, n, false, true); });
    Register("SearchTargets" + size, 25,
             [n](benchmark::State& s) { SearchTargets(s, n, false, false); });
    Register("SearchTargets" + size + "/plain", big ? 5 : 25,
             [n](benchmark::State& s) { SearchTargets(s, n, true, false); });
    Register("EditAndCommit" + size, 20, [n](benchmark::State& s) { EditOrDelete(s, n, true); });
    Register("DeleteAndCommit" + size, 20,
             [n](benchmark::State& s) { EditOrDelete(s, n, false); });
    Register("CompactTenthDeleted" + size, 1, [n](benchmark::State& s) { Compact(s, n); });
  }
  Register("LongLineAgainstParagraphs", 1,
           [](benchmark::State& s) { LongLineAgainstParagraphs(s); });
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
