// A shared TM answers as a TM file does, and keeps a team's changes apart
// until they are committed: tested against a private PostgreSQL server.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/file_tm.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tab_delimited.h"
#include "interchange/import_tmx.h"
#include "res/failure_texts.h"
#include "shared_tm/open_any_tm.h"
#include "shared_tm/shared_tm.h"
#include "tests/engine/random_query_text.h"
#include "tests/shared_tm/pg_cluster.h"
#include "tests/test_support.h"

namespace {

// Every test uses the process's one cluster, so the TMs of all tests live side by side in its
// tarvenna database, told apart by name.
class SharedTmTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    cluster_ = PgCluster::Get(&why);
    // Without PostgreSQL the tests are skipped; an installed one that does not start fails them.
    if (!cluster_ && why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
    ASSERT_NE(cluster_, nullptr) << why;
  }

  // Opens the TM `name` writable through its address. With create, it is made anew, replacing any
  // TM of that name, with English and German as languages and the given encoding. Returns null
  // when opening failed.
  std::unique_ptr<TranslationMemory> OpenShared(const std::string& name, bool create,
                                                const std::string& encoding = "windows-1252",
                                                const std::string& role = "tarvenna") {
    TmOpenOptions options;
    options.writable = true;
    options.createIfMissing = options.replaceExisting = create;
    options.forNew = TmInfo{"EN-US", "DE-DE", encoding};
    std::unique_ptr<TranslationMemory> tm;
    TmFailure failure;
    const std::string address = cluster_->Address(name, "tarvenna", role);
    // EXPECT, not ASSERT: gtest's fatal assertions only work in functions that return void, so
    // callers check for a null result instead.
    EXPECT_EQ(OpenAnyTm(address, options, &tm, &failure), OpenResult::kOpened)
        << OpenFailureText(failure);
    return tm;
  }

  static TmEntry Entry(const std::string& source, const std::string& target) {
    TmEntry entry;
    entry.source = source;
    entry.target = target;
    return entry;
  }

  PgCluster* cluster_ = nullptr;
  ScratchDir dir_;
};


// The hits as the user sees them: score, percent, word count, and the
// entry each one names.
std::vector<std::string> Answer(TranslationMemory& tm, const std::string& text,
                                const QueryOptions& options) {
  std::vector<std::string> answer;
  for (const TmHit& hit : tm.Query(text, options)) {
    TmEntry entry;
    // A hit naming an entry that Get cannot read fails the test.
    EXPECT_TRUE(tm.Get(hit.id, &entry));
    answer.push_back(std::to_string(hit.score) + " " + std::to_string(hit.percent) + " " +
                     std::to_string(hit.keyWordCount) + " " + entry.source + " => " +
                     entry.target);
  }
  return answer;
}

TEST_F(SharedTmTest, AnswersEveryQueryAsATmFileWithTheSameEntries) {
  // A fixed seed gives the same entries and queries on every run.
  std::mt19937 random(23);
  for (int round = 0; round < 12; ++round) {
    const std::string encoding = round % 2 ? "UTF-8" : "windows-1252";
    FileTm file;
    TmOpenOptions options;
    options.writable = options.createIfMissing = true;
    options.forNew = TmInfo{"EN-US", "DE-DE", encoding};
    ASSERT_EQ(file.Open(dir_.File("same-" + std::to_string(round) + ".vrx"), options),
              OpenResult::kOpened);
    // The shared TM "same" is made anew each round in that round's encoding, UTF-8 in odd rounds.
    // Pair lookup is forced where round % 4 < 2, which is rounds 0, 1, 4, 5, 8 and 9; the cast
    // treats the TM that OpenAnyTm returns for a postgresql address as a SharedTm.
    std::unique_ptr<TranslationMemory> shared = OpenShared("same", true, encoding);
    ASSERT_TRUE(shared);
    // Every other round looks up pairs of words wherever it can.
    if (round % 4 < 2) static_cast<SharedTm*>(shared.get())->SetPairLookupAbove(-1);
    std::vector<EntryId> fileIds, sharedIds;
    // Each round holds between 5 and 64 entries.
    const int entries = 5 + static_cast<int>(random() % 60);
    for (int i = 0; i < entries; ++i) {
      const TmEntry entry = Entry(RandomQueryText(random, 6), RandomQueryText(random, 5));
      EntryId a, b;
      // Both TMs must give the same outcome for each entry, random duplicates included. Ids are
      // kept only for added entries, at the same index in both lists.
      ASSERT_EQ(file.Add(entry, &a), shared->Add(entry, &b)) << entry.source;
      if (a.valid()) fileIds.push_back(a), sharedIds.push_back(b);
    }
    // Edits and deletes move and remove entries alike in both.
    for (size_t i = 0; i + 3 < fileIds.size(); i += 4) {
      // In each group of four ids, the first is updated and the second deleted. i + 3 < size keeps
      // only whole groups, so 10 ids touch the groups at 0 and 4.
      const TmEntry entry = Entry(RandomQueryText(random, 6), "edited");
      EntryId a, b;
      ASSERT_EQ(file.Update(fileIds[i], entry, &a), shared->Update(sharedIds[i], entry, &b));
      ASSERT_EQ(file.Delete(fileIds[i + 1]), shared->Delete(sharedIds[i + 1]));
    }
    ASSERT_TRUE(file.Commit());
    ASSERT_TRUE(shared->Commit());
    ASSERT_EQ(file.EntryCount(), shared->EntryCount());
    for (int q = 0; q < 25; ++q) {
      QueryOptions query;
      // Threshold runs from 1 to 100. About a third of the queries are concordance searches, a
      // fifth search targets, and a quarter are capped at 1 to 3 hits.
      query.threshold = 1 + static_cast<int32_t>(random() % 100);
      query.concordance = random() % 3 == 0;
      query.inTargets = random() % 5 == 0;
      query.maxHits = random() % 4 == 0 ? 1 + random() % 3 : 0;
      const std::string text = RandomQueryText(random, 7);
      ASSERT_EQ(Answer(file, text, query), Answer(*shared, text, query))
          << "'" << text << "' at " << query.threshold << (query.concordance ? " conc" : "")
          << (query.inTargets ? " targets" : "") << " best " << query.maxHits;
    }
  }
}

// A large import goes by COPY with the duplicate test made in the program:
// it must count, keep and answer as a TM file does, duplicates within the
// file and of entries stored before included, and still roll back whole.
TEST_F(SharedTmTest, ALargeImportCountsAndAnswersAsATmFile) {
  std::string lines;
  for (int i = 0; i < 3000; ++i) {
    const int n = i % 7 == 6 ? i - 3 : i;  // every seventh line repeats one before
    lines += "import line " + std::to_string(n) + " of the file, word" + std::to_string(n % 50) +
             "\tZeile " + std::to_string(n) + "\n";
  }
  const std::string file = dir_.File("pairs.txt");
  WriteBytes(file, ToBytes(lines));
  FileTm local;
  TmOpenOptions options;
  options.writable = options.createIfMissing = true;
  options.forNew = TmInfo{"EN-US", "DE-DE", "windows-1252"};
  ASSERT_EQ(local.Open(dir_.File("local.vrx"), options), OpenResult::kOpened);
  std::unique_ptr<TranslationMemory> shared = OpenShared("large", true);
  ASSERT_TRUE(shared);
  for (TranslationMemory* tm : {static_cast<TranslationMemory*>(&local), shared.get()}) {
    for (int i = 0; i < 3000; i += 97) {
      tm->Add(Entry("import line " + std::to_string(i) + " of the file, word" +
                        std::to_string(i % 50),
                    "Zeile " + std::to_string(i)));
    }
    ASSERT_TRUE(tm->Commit());
  }
  const ImportReport a = ImportTabDelimited(local, file);
  const ImportReport b = ImportTabDelimited(*shared, file);
  EXPECT_EQ(a.counts.added, b.counts.added);
  EXPECT_EQ(a.counts.alreadyPresent, b.counts.alreadyPresent);
  ASSERT_EQ(local.EntryCount(), shared->EntryCount());
  std::mt19937 random(3);
  for (int q = 0; q < 20; ++q) {
    const int n = static_cast<int>(random() % 3000);
    // "of a file" differs by one word from the stored "of the file", so the hits are fuzzy rather
    // than exact.
    const std::string text = "import line " + std::to_string(n) + " of a file";
    ASSERT_EQ(Answer(local, text, QueryOptions()), Answer(*shared, text, QueryOptions())) << text;
  }

  // A second connection to "large", opened without create so that it keeps the import.
  std::unique_ptr<TranslationMemory> again = OpenShared("large", false);
  const int32_t before = again->EntryCount();
  std::string more;
  for (int i = 0; i < 1000; ++i) more += "rolled back " + std::to_string(i) + "\tx\n";
  WriteBytes(file, ToBytes(more));
  // Over a thousand uncommitted adds sit in one change, and a single Rollback must take them all
  // back.
  ASSERT_EQ(again->Add(Entry("first of the change", "y")), AddOutcome::kAdded);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(again->Add(Entry("rolled back " + std::to_string(i), "x")), AddOutcome::kAdded);
  }
  EXPECT_FALSE(again->Query("rolled back 999", QueryOptions()).empty());  // its own, unsent
  ASSERT_TRUE(again->Rollback());
  EXPECT_EQ(again->EntryCount(), before);
  EXPECT_TRUE(again->Query("rolled back 999", QueryOptions()).empty());
}

TEST_F(SharedTmTest, WalksAndSearchesEntriesInTheOrderTheyWereAdded) {
  std::unique_ptr<TranslationMemory> tm = OpenShared("walk", true);
  ASSERT_TRUE(tm);
  EntryId first;
  // More than a page of entries.
  for (int i = 0; i < 2500; ++i) {
    // There are 2500 entries, with one to seven 'a's in their sources; only the first id is kept,
    // so that entry can be edited.
    ASSERT_EQ(tm->Add(Entry("entry number " + std::string(1 + i % 7, 'a') + std::to_string(i),
                            "t" + std::to_string(i)),
                      i == 0 ? &first : nullptr),
              AddOutcome::kAdded);
  }
  // Editing the first entry moves it to the end of the walk, which is why last must hold its new
  // source.
  ASSERT_EQ(tm->Update(first, Entry("the first, edited", "t0")), ChangeOutcome::kDone);
  ASSERT_TRUE(tm->Commit());
  int walked = 0;
  std::string last;
  for (auto it = tm->NewIterator(); it->Valid(); it->Next()) {
    ++walked;
    last = it->entry().source;
  }
  EXPECT_EQ(walked, 2500);
  EXPECT_EQ(last, "the first, edited");  // an edit counts as an addition

  SearchFilter filter;
  // Targets run from t0 to t2499, so the phrase t1999 names exactly one entry.
  filter.target.text = "t1999";
  filter.target.match = TextMatch::kPhrase;
  int found = 0;
  for (auto it = tm->Search(filter); it->Valid(); it->Next()) ++found;
  EXPECT_EQ(found, 1);
  filter.target.match = TextMatch::kRegex;
  // An unbalanced parenthesis is no valid expression: the iterator starts invalid, and its status
  // says kInvalidArgument rather than finding nothing.
  filter.target.text = "t(";
  auto broken = tm->Search(filter);
  EXPECT_FALSE(broken->Valid());
  EXPECT_EQ(broken->status().code(), Status::Code::kInvalidArgument);
}

TEST_F(SharedTmTest, OthersSeeAChangeOnlyOnceItIsCommitted) {
  std::unique_ptr<TranslationMemory> writer = OpenShared("team", true);
  // Both connections open the same TM "team"; only the writer creates it.
  std::unique_ptr<TranslationMemory> reader = OpenShared("team", false);
  ASSERT_TRUE(writer && reader);
  const QueryOptions query;
  ASSERT_EQ(writer->Add(Entry("Open the file", "Datei öffnen")), AddOutcome::kAdded);
  EXPECT_EQ(writer->Query("Open the file", query).size(), 1u);  // its own change
  EXPECT_TRUE(reader->Query("Open the file", query).empty());
  // Rollback takes back the writer's own uncommitted add as well.
  ASSERT_TRUE(writer->Rollback());
  EXPECT_TRUE(writer->Query("Open the file", query).empty());

  ASSERT_EQ(writer->Add(Entry("Open the file", "Datei öffnen")), AddOutcome::kAdded);
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(reader->Query("Open the file", query).size(), 1u);
  // The pair is the database's to keep unique, whoever adds it.
  EXPECT_EQ(reader->Add(Entry("Open the file", "Datei öffnen")), AddOutcome::kAlreadyPresent);
}

// A change of a few entries goes statement by statement; a large one
// streams its entries by COPY, which is still open when the server goes.
TEST_F(SharedTmTest, ALostConnectionTakesTheWholeChangeBackAndSaysSo) {
  // Each size gets its own TM name, so each run starts from one committed entry, "kept".
  for (const int adds : {100, 5000}) {
    const std::string name = "lost" + std::to_string(adds);
    std::unique_ptr<TranslationMemory> tm = OpenShared(name, true);
    ASSERT_TRUE(tm);
    ASSERT_EQ(tm->Add(Entry("kept", "behalten")), AddOutcome::kAdded);
    ASSERT_TRUE(tm->Commit());
    // Every add here stays in the open change until the restart below.
    for (int i = 0; i < adds; ++i) {
      ASSERT_EQ(tm->Add(Entry("lost entry " + std::to_string(i) + std::string(1 + i % 9, 'z'),
                              std::to_string(i) + std::string(100, 'x'))),
                AddOutcome::kAdded);
    }
    // Restart stops the server at once, cutting this TM's connection in the middle of its change.
    ASSERT_TRUE(cluster_->Restart());
    // This passes if Commit fails or, when Commit reports success, the next Add is not added: the
    // loss must surface at one of the two.
    EXPECT_FALSE(tm->Commit() && tm->Add(Entry("after", "danach")) == AddOutcome::kAdded);
    EXPECT_EQ(tm->LastFailure().cause, TmFailure::Cause::kServer) << adds;
    const std::string message = ChangeFailureText(tm->LastFailure());
    EXPECT_NE(message.find("nothing of it since the last save was kept"), std::string::npos)
        << message;

    std::unique_ptr<TranslationMemory> again = OpenShared(name, false);
    ASSERT_TRUE(again);
    // A fresh connection finds only "kept": nothing of the lost change reached the TM.
    EXPECT_EQ(again->EntryCount(), 1) << adds;
  }
}

TEST_F(SharedTmTest, ARoleThatMayOnlyReadQueriesButIsRefusedChanges) {
  std::unique_ptr<TranslationMemory> owner = OpenShared("guarded", true);
  ASSERT_TRUE(owner);
  ASSERT_EQ(owner->Add(Entry("Save the file", "Datei speichern")), AddOutcome::kAdded);
  ASSERT_TRUE(owner->Commit());
  // The rights the README gives a reviewer.
  ASSERT_TRUE(cluster_->Psql(
      "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'reader') THEN"
      " CREATE ROLE reader LOGIN; END IF; END $$;"
      "GRANT SELECT ON tarvenna_schema, tarvenna_tm, tarvenna_entry, tarvenna_word TO reader;"));
  // The reader role is created only if missing, because the cluster and its roles outlive each
  // test; it holds SELECT on the four tables and nothing more.
  std::unique_ptr<TranslationMemory> reader = OpenShared("guarded", false, "windows-1252", "reader");
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Query("Save the file", QueryOptions()).size(), 1u);
  EXPECT_EQ(reader->Add(Entry("Close", "Schließen")), AddOutcome::kError);
  // The server's refusal of the write must be reported as a read-only TM, not as any other cause.
  EXPECT_EQ(reader->LastFailure().cause, TmFailure::Cause::kReadOnly);
}

TEST_F(SharedTmTest, TheLeastRightsOfATranslatorAreEnoughToChangeEntries) {
  std::unique_ptr<TranslationMemory> owner = OpenShared("granted", true);
  ASSERT_TRUE(owner);
  // The rights the README gives a translator.
  ASSERT_TRUE(cluster_->Psql(
      "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'translator') THEN"
      " CREATE ROLE translator LOGIN; END IF; END $$;"
      "GRANT SELECT, INSERT, UPDATE, DELETE ON tarvenna_tm, tarvenna_entry, tarvenna_word"
      " TO translator;"
      "GRANT USAGE ON SEQUENCE tarvenna_tm_tm_id_seq, tarvenna_entry_entry_id_seq,"
      " tarvenna_entry_order TO translator;"
      "GRANT SELECT ON tarvenna_schema TO translator;"));
  // With only those grants (row changes on three tables, use of three sequences and SELECT on
  // tarvenna_schema), the translator opens the TM, and every change below must succeed.
  std::unique_ptr<TranslationMemory> tm =
      OpenShared("granted", false, "windows-1252", "translator");
  ASSERT_TRUE(tm);
  EntryId id;
  ASSERT_EQ(tm->Add(Entry("Print the page", "Seite drucken"), &id), AddOutcome::kAdded)
      << ChangeFailureText(tm->LastFailure());
  ASSERT_EQ(tm->Update(id, Entry("Print the pages", "Seiten drucken")), ChangeOutcome::kDone);
  // The same id variable is reused: the second entry is added and then deleted within the one
  // change.
  ASSERT_EQ(tm->Add(Entry("Close", "Schließen"), &id), AddOutcome::kAdded);
  ASSERT_EQ(tm->Delete(id), ChangeOutcome::kDone);
  ASSERT_TRUE(tm->Commit()) << ChangeFailureText(tm->LastFailure());
  // The owner's separate connection sees the update once it is committed.
  EXPECT_EQ(owner->Query("Print the pages", QueryOptions()).size(), 1u);
}

TEST_F(SharedTmTest, AMissingTmIsNotFoundAndABadAddressIsExplained) {
  TmOpenOptions options;
  std::unique_ptr<TranslationMemory> tm;
  TmFailure failure;
  // A reachable database without the named TM gives kNotFound, and the message says how to make
  // one.
  EXPECT_EQ(OpenAnyTm(cluster_->Address("nowhere"), options, &tm, &failure),
            OpenResult::kNotFound);
  EXPECT_EQ("The database of '" + cluster_->Address("nowhere") +
                "' holds no TM of that name: tarvenna-tm new makes one.",
            OpenFailureText(failure));
  // A database that does not exist counts as a server failure, and its name must appear in the
  // message.
  EXPECT_EQ(OpenAnyTm(cluster_->Address("x", "no_such_database"), options, &tm, &failure),
            OpenResult::kServerFailed);
  const std::string message = OpenFailureText(failure);
  EXPECT_NE(message.find("no_such_database"), std::string::npos) << message;
}

TEST_F(SharedTmTest, EachEntryKnowsWhoMadeAndLastChangedIt) {
  TmOpenOptions options;
  options.writable = options.createIfMissing = options.replaceExisting = true;
  options.forNew = TmInfo{"EN-US", "DE-DE", "UTF-8"};
  // A SharedTm is opened directly, rather than through OpenAnyTm, so that SetUserName and History
  // can be called.
  SharedTm tm;
  ASSERT_EQ(tm.Open(cluster_->Address("history"), options), OpenResult::kOpened);
  EntryId id;
  // The add comes before SetUserName, so its creator is the login role, tarvenna; the update after
  // it is recorded under the name that was set.
  ASSERT_EQ(tm.Add(Entry("Print", "Drucken"), &id), AddOutcome::kAdded);
  tm.SetUserName("Mirjam");
  ASSERT_EQ(tm.Update(id, Entry("Print", "Ausdrucken")), ChangeOutcome::kDone);
  ASSERT_TRUE(tm.Commit());
  EntryHistory history;
  ASSERT_TRUE(tm.History(id, &history));
  EXPECT_EQ(history.createdBy, "tarvenna");
  EXPECT_EQ(history.changedBy, "Mirjam");
  // Twenty characters is the length of an ISO 8601 UTC stamp to the second with a trailing Z.
  EXPECT_EQ(history.createdAt.size(), 20u) << history.createdAt;  // 2026-12-13T11:44:26Z
}

// Who made and changed a unit travels with it in TMX 1.4b, from any tool
// that writes it, and back out; a date that is no real moment is left out.
TEST_F(SharedTmTest, HistoriesTravelThroughTmx) {
  const std::string tmx = dir_.File("in.tmx");
  // The first unit carries a full creation and change history in TMX's compact form; the second
  // has a creation date on a day that does not exist, and no change.
  WriteBytes(tmx, ToBytes(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<tmx version=\"1.4\"><header srclang=\"en-US\" datatype=\"plaintext\""
      " segtype=\"sentence\" adminlang=\"en\" creationtool=\"x\" creationtoolversion=\"1\""
      " o-tmf=\"x\"/><body>\n"
      "<tu creationdate=\"20240229T101500Z\" creationid=\"Józef\""
      " changedate=\"20250101T000000Z\" changeid=\"ana\">"
      "<tuv xml:lang=\"en-US\"><seg>Print</seg></tuv>"
      "<tuv xml:lang=\"de-DE\"><seg>Drucken</seg></tuv></tu>\n"
      "<tu creationdate=\"20230230T101500Z\" creationid=\"bo\">"
      "<tuv xml:lang=\"en-US\"><seg>Close</seg></tuv>"
      "<tuv xml:lang=\"de-DE\"><seg>Schließen</seg></tuv></tu>\n"
      "</body></tmx>\n"));
  std::unique_ptr<TranslationMemory> tm = OpenShared("travels", true, "UTF-8");
  ASSERT_TRUE(tm);
  const ImportReport report = ImportTmx(*tm, tmx);
  ASSERT_EQ(report.counts.added, 2);
  std::vector<EntryHistory> histories;
  // The walk follows the order of adding, so histories[0] belongs to the first unit.
  for (auto it = tm->NewIterator(); it->Valid(); it->Next()) {
    EntryHistory history;
    ASSERT_TRUE(it->history(&history));
    histories.push_back(history);
  }
  ASSERT_EQ(histories.size(), 2u);
  // Compact TMX dates come back in ISO 8601 form, with dashes and colons.
  EXPECT_EQ(histories[0].createdAt, "2024-02-29T10:15:00Z");
  EXPECT_EQ(histories[0].createdBy, "Józef");
  EXPECT_EQ(histories[0].changedAt, "2025-01-01T00:00:00Z");
  EXPECT_EQ(histories[0].changedBy, "ana");
  EXPECT_EQ(histories[1].createdBy, "bo");
  EXPECT_NE(histories[1].createdAt, "");  // not the 30th of February: now

  const std::string out = dir_.File("out.tmx");
  ASSERT_TRUE(ExportTmx14(*tm, out, "Tarvenna", "1.00", false).ok());
  const Bytes bytes = ReadBytes(out);
  const std::string exported(bytes.begin(), bytes.end());
  // The export must write the first unit's four attributes back in compact form, in the same
  // order.
  EXPECT_NE(exported.find("<tu creationdate=\"20240229T101500Z\" creationid=\"Józef\""
                          " changedate=\"20250101T000000Z\" changeid=\"ana\">"),
            std::string::npos)
      << exported;
}

}  // namespace
