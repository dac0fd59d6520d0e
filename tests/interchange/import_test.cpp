// The tab-delimited import: how lines become entries, and the counts.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interchange/export_opentag.h"
#include "interchange/export_tmx.h"
#include "interchange/export_tmx14.h"
#include "interchange/import_tmx.h"
#include "interchange/import_tab_delimited.h"
#include "res/failure_texts.h"
#include "tests/engine/tm_fixture.h"

namespace {

// The four texts of an entry, compared as one value so that a case can list whole entries. Its
// operator<< prints them when a comparison fails.
struct Fields {
  std::string source, target, id, type;
  bool operator==(const Fields& o) const {
    return source == o.source && target == o.target && id == o.id && type == o.type;
  }
};

std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << "{" << f.source << "|" << f.target << "|" << f.id << "|" << f.type << "}";
}

// Holds ImportCounts' five tallies, with alreadyPresent as present, so an expected tally can be
// written as {read, added, empty, present, failed}.
struct Counts {
  int32_t read, added, empty, present, failed;
  bool operator==(const Counts& o) const {
    return read == o.read && added == o.added && empty == o.empty &&
           present == o.present && failed == o.failed;
  }
  static Counts Of(const ImportCounts& c) {
    return Counts{c.read, c.added, c.empty, c.alreadyPresent, c.failed};
  }
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.read << " read, " << c.added << " added, " << c.empty << " empty, "
             << c.present << " present, " << c.failed << " failed";
}

class ImportTest : public TmFixture {
 protected:
  // Writes content to input.txt, overwriting the previous call's file, and imports it. A result
  // other than kDone fails the test through EXPECT, but the counts are still returned for
  // comparison.
  Counts Import(const std::string& content) {
    const std::string file = dir_.File("input.txt");
    WriteBytes(file, ToBytes(content));
    const ImportReport report = ImportTabDelimited(tm_, file);
    EXPECT_EQ(report.result, ImportResult::kDone);
    return Counts::Of(report.counts);
  }

  // Walks the key index from FirstKey until NextKey gives -1, reading each entry back. A
  // tab-delimited line carries no coordinates, so x and cy must stay -1.
  std::vector<Fields> Entries() {
    std::vector<Fields> entries;
    TmEntry entry;
    for (int32_t offset = store_.FirstKey(); offset != -1; offset = store_.NextKey()) {
      EXPECT_TRUE(store_.ReadEntry(entry, offset));
      EXPECT_EQ(entry.x, -1);
      EXPECT_EQ(entry.cy, -1);
      entries.push_back({entry.source, entry.target, entry.id, entry.type});
    }
    return entries;
  }
};

struct LineCase {
  const char* name;
  std::string content;
  Counts counts;
  std::vector<Fields> entries;
};

TEST_F(ImportTest, Lines) {
  // A 3000-byte source imports as one entry, but a 5121-byte target is too long for one. Such a
  // line counts as read and failed, and the line after it still imports.
  const std::string longSource(3000, 'a');
  const std::string tooLong(5121, 'b');
  // Empty fields are skipped, not kept, so "Open\tOuvrir\t\tmenu" puts menu in the id, and a
  // leading TAB is ignored. Fields past the fourth are dropped. A lone CR, a form feed or 0x1A
  // inside a line becomes "?". A NUL cuts the line's text, but reading continues to the LF. A
  // repeated source counts as present even with a different id. A source of only digits and
  // punctuation counts as empty.
  const LineCase cases[] = {
      {"empty file", "", {0, 0, 0, 0, 0}, {}},
      {"blank line", "\n", {1, 0, 1, 0, 0}, {}},
      {"only TABs", "\t\t\n", {1, 0, 1, 0, 0}, {}},
      {"two fields", "Open\tOuvrir\n", {1, 1, 0, 0, 0}, {{"Open", "Ouvrir", "", ""}}},
      {"four fields", "Open\tOuvrir\tID_OPEN\tmenu\n", {1, 1, 0, 0, 0},
       {{"Open", "Ouvrir", "ID_OPEN", "menu"}}},
      {"empty third field merges", "Open\tOuvrir\t\tmenu\n", {1, 1, 0, 0, 0},
       {{"Open", "Ouvrir", "menu", ""}}},
      {"leading TAB skipped", "\tOpen\tOuvrir\n", {1, 1, 0, 0, 0}, {{"Open", "Ouvrir", "", ""}}},
      {"one field", "Open\n", {1, 1, 0, 0, 0}, {{"Open", "", "", ""}}},
      {"six fields", "Open\tOuvrir\tI\tT\tx\ty\n", {1, 1, 0, 0, 0}, {{"Open", "Ouvrir", "I", "T"}}},
      {"CR LF", "Open\tOuvrir\r\nClose\tFermer\r\n", {2, 2, 0, 0, 0},
       {{"Open", "Ouvrir", "", ""}, {"Close", "Fermer", "", ""}}},
      {"lone CR and form feed", "Op\ren\tOu\fvrir\n", {1, 1, 0, 0, 0}, {{"Op?en", "Ou?vrir", "", ""}}},
      {"CR at the very end", "Open\tOuvrir\r", {1, 1, 0, 0, 0}, {{"Open", "Ouvrir?", "", ""}}},
      {"0x1A is not the end", "Op\x1A" "en\tOuvrir\nClose\tFermer\n", {2, 2, 0, 0, 0},
       {{"Op?en", "Ouvrir", "", ""}, {"Close", "Fermer", "", ""}}},
      {"NUL ends the line", std::string("Open\tOuv\0rir\tID\n", 16), {1, 1, 0, 0, 0},
       {{"Open", "Ouv", "", ""}}},
      {"last line without LF", "Open\tOuvrir\nClose\tFermer", {2, 2, 0, 0, 0},
       {{"Open", "Ouvrir", "", ""}, {"Close", "Fermer", "", ""}}},
      {"repeated line", "Open\tOuvrir\nOpen\tOuvrir\nOpen\tOuvrir\tother id\n", {3, 1, 0, 2, 0},
       {{"Open", "Ouvrir", "", ""}}},
      {"source without words", "42 !\tquarante-deux\n", {1, 0, 1, 0, 0}, {}},
      {"bytes above 0x7F pass", "caf\xE9\t\x80\xFF\n", {1, 1, 0, 0, 0}, {{"caf\xE9", "\x80\xFF", "", ""}}},
      {"long line is one line", longSource + "\tT\n", {1, 1, 0, 0, 0}, {{longSource, "T", "", ""}}},
      {"text too long for an entry", "Open\t" + tooLong + "\nClose\tFermer\n", {2, 1, 0, 0, 1},
       {{"Close", "Fermer", "", ""}}},
      {"line longer than any entry", "Open\tOuvrir\t" + std::string(100000, 'c') +
       "\nClose\tFermer\n", {2, 1, 0, 0, 1}, {{"Close", "Fermer", "", ""}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The TM file is removed and reopened for each case, so its counts and entries belong to that
    // case alone.
    std::remove(path_.c_str());
    ASSERT_EQ(store_.Open(path_.c_str(), false, "EN-US", "FR-FR", "windows-1252"), OpenResult::kOpened);
    EXPECT_EQ(Import(c.content), c.counts);
    EXPECT_EQ(Entries(), c.entries);
  }
}

TEST_F(ImportTest, ImportedEntriesAreSaved) {
  Import("Open\tOuvrir\nClose\tFermer\n");
  // After Reopen the two entries are still found. The second import therefore meets Close as
  // present: 2 read, 1 added, 1 present.
  Reopen();
  EXPECT_EQ(store_.EntryCount(), 2);
  EXPECT_EQ(Import("Close\tFermer\nPrint\tImprimer\n"), (Counts{2, 1, 0, 1, 0}));
}

TEST_F(ImportTest, MissingFileChangesNothing) {
  ASSERT_EQ(Add("Open"), AddOutcome::kAdded);
  ASSERT_TRUE(store_.SaveIndex());
  const Bytes before = ReadBytes(path_);
  const ImportReport report = ImportTabDelimited(tm_, dir_.File("missing.txt"));
  EXPECT_EQ(report.result, ImportResult::kCannotOpen);
  EXPECT_EQ(report.status.code(), Status::Code::kNotFound);
  EXPECT_EQ(Counts::Of(report.counts), (Counts{0, 0, 0, 0, 0}));
  // The TM's bytes are identical before and after, so a file that cannot be opened writes nothing
  // to the TM, not even its index.
  EXPECT_EQ(ReadBytes(path_), before);
}

// Reading a file that is no file would wait for a writer (a FIFO) or never
// end (a device): each is refused at once, and the TM is left alone.
TEST_F(ImportTest, WhatIsNoFileIsRefused) {
#ifdef _WIN32
  const std::vector<std::string> names = {dir_.File(""), "NUL"};
#else
  const std::string fifo = dir_.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> names = {dir_.File(""), fifo, "/dev/zero"};
#endif
  // The scratch folder itself, a FIFO and a device are each refused with kNotAFile before any
  // read. On Windows the device is NUL.
  for (const std::string& name : names) {
    const ImportReport report = ImportTabDelimited(tm_, name);
    EXPECT_EQ(report.result, ImportResult::kCannotOpen) << name;
    EXPECT_EQ(report.status.code(), Status::Code::kNotAFile) << name;
  }
  EXPECT_EQ(store_.EntryCount(), 0);
}

#ifndef _WIN32  // measured in a forked child
// A file of one endless line is read in bounded memory: a 300 MB line
// (of NUL bytes, a file full of holes that takes no disk) never sits in
// memory whole. The import runs in a child, which reports its peak memory.
TEST_F(ImportTest, AnEndlessLineTakesBoundedMemory) {
  const std::string huge = dir_.File("huge.txt");
  WriteBytes(huge, ToBytes("Open\tOuvrir\t"));
  // Only the 12-byte prefix is written. resize_file extends the file to 300 MiB (300 << 20) with
  // zero bytes. With no LF among them, the whole file is one line, expected to be read once and
  // fail once, like any line longer than an entry.
  std::filesystem::resize_file(huge, 300u << 20);
  const std::string path = path_;
  // The store is closed before the fork, so only the child has the TM open while it imports.
  store_.Close();
  const pid_t child = fork();
  // The child reports only through its exit code and leaves with _exit, so the copied test
  // framework never runs its own exit handling.
  if (child == 0) {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    if (store.Open(path.c_str(), false, nullptr, nullptr, nullptr) !=
        OpenResult::kOpened) {
      _exit(2);
    }
    const ImportReport report = ImportTabDelimited(storeTm, huge);
    if (!report.ok() || report.counts.read != 1 || report.counts.failed != 1) _exit(3);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // 120 * 1024 kilobytes is 120 MiB, well under half the 300 MiB line.
    _exit(usage.ru_maxrss < 120 * 1024 ? 0 : 4);  // kilobytes
  }
  int status = 0;
  waitpid(child, &status, 0);
  // WIFEXITED rules out a crash or signal first. The exit code then names which of the child's
  // checks failed.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no TM, 3: wrong counts, 4: too much memory";
}
#endif

TEST_F(ImportTest, TheTmItselfIsNoImportFile) {
  ASSERT_EQ(Add("Open"), AddOutcome::kAdded);
  ASSERT_TRUE(store_.SaveIndex());
  // Importing from the TM's own path is refused as kSameAsTm, and the TM keeps its single entry.
  EXPECT_EQ(ImportTabDelimited(tm_, path_).result, ImportResult::kSameAsTm);
  EXPECT_EQ(store_.EntryCount(), 1);
}

// A file is read as what it is: the encoding its mark or its bytes tell,
// or the one the user names, converted into the TM's; what the TM cannot
// hold is counted with its lines, never stored altered. A windows-1252
// file goes into a windows-1252 TM byte for byte, as it always did.
// Progress tells how much of the file is read, and an export how many of
// the TM's entries are written, so that a window can show a percentage.
TEST_F(ImportTest, ProgressTellsTheShareOfTheFileReadAndOfTheTmWritten) {
  std::string content;
  // 3 * kProgressInterval lines make the import report exactly three times, once per
  // kProgressInterval lines. done is 1, 2 and 3 times the interval, whole is the file's byte size,
  // and part is the bytes read so far, which never decreases.
  for (int i = 0; i < 3 * kProgressInterval; ++i) {
    content += "line number " + std::to_string(i) + "\tx\n";
  }
  const std::string file = dir_.File("input.txt");
  WriteBytes(file, ToBytes(content));
  std::vector<ProgressReport> reports;
  // The callback keeps every report and answers true, so the work runs to its end.
  const auto note = [&](const ProgressReport& progress) {
    reports.push_back(progress);
    return true;
  };
  ASSERT_EQ(ImportTabDelimited(tm_, file, note).result, ImportResult::kDone);
  ASSERT_EQ(reports.size(), 3u);
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].done, static_cast<int32_t>(i + 1) * kProgressInterval);
    EXPECT_EQ(reports[i].whole, static_cast<int64_t>(content.size()));
    EXPECT_GT(reports[i].part, 0);
    EXPECT_LE(reports[i].part, reports[i].whole);
    if (i > 0) {
      EXPECT_GE(reports[i].part, reports[i - 1].part);
    }
  }

  reports.clear();
  ASSERT_EQ(ExportTmx14(tm_, dir_.File("out.tmx"), "Tarvenna", "1", false, note).result,
            ExportResult::kDone);
  // For an export, part and done both count entries written, and whole is the TM's entry count.
  // The last report is therefore 100 percent.
  ASSERT_EQ(reports.size(), 3u);
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].part, reports[i].done);
    EXPECT_EQ(reports[i].whole, tm_.EntryCount());
  }
  EXPECT_EQ(reports.back().Percent(), 100);
  // A whole of 0 stands for an unknown size, and Percent then gives -1.
  EXPECT_EQ((ProgressReport{5, 5, 0}).Percent(), -1);  // the whole unknown
}

// A progress callback that answers false stops the work where it is: an
// import takes back all it added, the TM as last saved, and an export
// leaves no part of a document.
TEST_F(ImportTest, WorkStoppedByItsProgressLeavesNothingBehind) {
  // One committed entry stands for the TM as last saved. Every stopped import must bring the TM
  // back to it: one entry and no uncommitted change.
  ASSERT_EQ(tm_.Add(TmEntry{"Saved before", "Avant", "", ""}), AddOutcome::kAdded);
  ASSERT_TRUE(tm_.Commit());
  std::string lines;
  for (int i = 0; i < 3 * kProgressInterval; ++i) {
    lines += "line number " + std::to_string(i) + "\tx\n";
  }
  const std::string tsv = dir_.File("input.txt");
  WriteBytes(tsv, ToBytes(lines));
  int reports = 0;
  // Answers true to the first report and false to the second, so the work stops at its second
  // progress report.
  const auto stopAtSecond = [&](const ProgressReport&) { return ++reports < 2; };

  // The same lines as TMX, from a TM of their own.
  const std::string tmx = dir_.File("input.tmx");
  {
    // The TMX input comes from importing the same lines into a separate TM and exporting that TM.
    // Both files then hold the same entries, and the block's end closes that TM before they are
    // used.
    std::unique_ptr<TranslationMemory> source;
    TmOpenOptions options;
    options.writable = options.createIfMissing = true;
    options.forNew = TmInfo{"EN-US", "FR-FR", "windows-1252"};
    ASSERT_EQ(TranslationMemory::Open(dir_.File("lines.vrx"), options, &source),
              OpenResult::kOpened);
    ASSERT_EQ(ImportTabDelimited(*source, tsv).result, ImportResult::kDone);
    ASSERT_EQ(ExportTmx14(*source, tmx, "Tarvenna", "1", false).result, ExportResult::kDone);
  }
  for (const std::string& file : {tsv, tmx}) {
    SCOPED_TRACE(file);
    reports = 0;
    const ImportReport report = ImportEntries(tm_, file, stopAtSecond);
    EXPECT_EQ(report.result, ImportResult::kCancelled);
    EXPECT_EQ(report.counts.added, 0);
    EXPECT_EQ(tm_.EntryCount(), 1);
    EXPECT_FALSE(tm_.HasUncommittedChanges());
    // Stopped by the TM's writing instead: its journal at the first line,
    // or the commit's rewriting of its index.
    for (int stopAtWrite : {1, 2}) {
      int writes = 0;
      // The callback counts the writes that reach done == whole and answers false once stopAtWrite
      // of them have finished: the first write for 1, the second for 2. Another callback is set
      // afterwards, so later imports run to their end.
      tm_.SetChangeProgress([&](uint64_t done, uint64_t whole) {
        if (done == whole) ++writes;
        return writes < stopAtWrite;
      });
      const ImportReport stopped = ImportEntries(tm_, file);
      tm_.SetChangeProgress(LoadProgress());
      EXPECT_EQ(stopped.result, ImportResult::kCancelled) << stopAtWrite;
      EXPECT_EQ(stopped.counts.added, 0);
      EXPECT_EQ(tm_.EntryCount(), 1);
      EXPECT_FALSE(tm_.HasUncommittedChanges());
    }
  }

  // The TM is filled again, since every stopped import left only the one saved entry. Each export
  // then has three intervals of entries and reaches a second report.
  ASSERT_EQ(ImportTabDelimited(tm_, tsv).result, ImportResult::kDone);
  using Export = std::function<ExportReport(const std::string&, const ProgressCallback&)>;
  const Export exports[] = {
      [&](const std::string& out, const ProgressCallback& progress) {
        return ExportTmx14(tm_, out, "Tarvenna", "1", false, progress);
      },
      [&](const std::string& out, const ProgressCallback& progress) {
        return ExportTmx(tm_, out, "Tarvenna", "1", false, progress);
      },
      [&](const std::string& out, const ProgressCallback& progress) {
        return ExportOpenTag(tm_, out, "Tarvenna", false, progress);
      },
  };
  // Each export is stopped at its second report and must leave no file at out.xml. Reusing that
  // one name works only because no earlier run left a file there.
  for (const Export& run : exports) {
    reports = 0;
    const std::string out = dir_.File("out.xml");
    EXPECT_EQ(run(out, stopAtSecond).result, ExportResult::kCancelled);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(TabDelimitedEncodingTest, FilesAreReadAsWhatTheyAre) {
  const std::string utf16le = std::string("\xFF\xFE", 2) +
                              std::string("C\0a\0f\0\xE9\0\t\0x\0\n\0", 14);
  const std::string utf16be = std::string("\xFE\xFF", 2) +
                              std::string("\0C\0a\0f\0\xE9\0\t\0x\0\n", 14);
  // failed counts lines not stored. unrepresentable counts lines holding characters the TM's
  // encoding lacks. notInFileEncoding counts lines whose bytes are invalid in the encoding the
  // file is read as. readAs is the encoding reported for the file.
  const struct {
    const char* name;
    const char* tm;  // the TM's encoding
    std::string file;
    TextFileEncoding named;
    std::vector<std::string> sources;  // as the TM holds them
    int32_t failed;
    int32_t unrepresentable;
    int32_t notInFileEncoding;
    const char* readAs;
  } cases[] = {
      {"windows-1252 into windows-1252", "windows-1252", "Caf\xE9\tx\n",
       TextFileEncoding::kDetect, {"Caf\xE9"}, 0, 0, 0, "windows-1252"},
      {"UTF-8 into windows-1252", "windows-1252",
       "Caf\xC3\xA9\tx\nOpen the file\t\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\n",
       TextFileEncoding::kDetect, {"Caf\xE9"}, 1, 1, 0, "UTF-8"},
      {"UTF-16 little-endian", "windows-1252", utf16le, TextFileEncoding::kDetect,
       {"Caf\xE9"}, 0, 0, 0, "UTF-16LE"},
      {"UTF-16 big-endian", "UTF-8", utf16be, TextFileEncoding::kDetect,
       {"Caf\xC3\xA9"}, 0, 0, 0, "UTF-16BE"},
      {"windows-1252 into UTF-8", "UTF-8", "Caf\xE9\tx\n\x80uro\ty\nbad \x81\tz\n",
       TextFileEncoding::kDetect, {"Caf\xC3\xA9", "\xE2\x82\xAC" "uro"}, 1, 0, 1,
       "windows-1252"},
      {"named over what the bytes tell", "windows-1252", "Caf\xC3\xA9\tx\n",
       TextFileEncoding::kWindows1252, {"Caf\xC3\xA9"}, 0, 0, 0, "windows-1252"},
      {"a mark that is no UTF-8 after it", "UTF-8", "\xEF\xBB\xBF" "Caf\xE9\tx\nOpen\ty\n",
       TextFileEncoding::kDetect, {"Open"}, 1, 0, 1, "UTF-8"},
  };
  // In the UTF-8 case, the second line's target cannot be held by windows-1252, so only the first
  // line is stored. Byte 0x81, undefined in windows-1252, fails its line as not in the file's
  // encoding. A named encoding stores the bytes as they are, although they would read as UTF-8.
  // After a UTF-8 mark, a non-UTF-8 line fails while the file is still reported as UTF-8.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = dir.File("tm.vrx"), file = dir.File("in.txt");
    FileTm storeTm;
    TmStore& store = storeTm.store();
    ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-FR", c.tm), OpenResult::kOpened);
    WriteBytes(file, ToBytes(c.file));
    // {} passes no progress callback. c.named either fixes the encoding or, as kDetect, leaves it
    // to the mark and the bytes.
    const ImportReport report = ImportTabDelimited(storeTm, file, {}, c.named);
    ASSERT_EQ(report.result, ImportResult::kDone);
    EXPECT_EQ(report.fileEncoding, c.readAs);
    EXPECT_EQ(report.counts.failed, c.failed);
    EXPECT_EQ(report.counts.unrepresentable, c.unrepresentable);
    EXPECT_EQ(report.counts.notInFileEncoding, c.notInFileEncoding);
    std::vector<std::string> sources;
    TmEntry entry;
    for (int32_t offset = store.FirstKey(); offset != -1; offset = store.NextKey()) {
      ASSERT_TRUE(store.ReadEntry(entry, offset));
      sources.push_back(entry.source);
    }
    EXPECT_EQ(sources, c.sources);
  }
}

// A summary names where the lines of each cause are, so that they can be
// mended.
TEST(TabDelimitedEncodingTest, TheSummaryNamesTheLines) {
  ScratchDir dir;
  const std::string path = dir.File("tm.vrx"), file = dir.File("in.txt");
  FileTm storeTm;
  TmStore& store = storeTm.store();
  ASSERT_EQ(store.Open(path.c_str(), false, "EN-US", "JA-JP", "windows-1252"),
            OpenResult::kOpened);
  std::string lines;
  for (int i = 1; i <= 8; ++i) {
    lines += i % 2 == 0 ? "Line " + std::string(1, 'a' + i) + "\t\xE8\xA1\x8C\n"
                        : "Line " + std::string(1, 'a' + i) + "\tLigne\n";
  }
  lines += "100%\tcent pour cent\n";
  WriteBytes(file, ToBytes(lines));
  const ImportReport report = ImportTabDelimited(storeTm, file);
  // The summary is built from the report with the file's name and the TM's encoding.
  const std::string text = ImportReportText(report, "in.txt", "windows-1252");
  EXPECT_NE(text.find("4 of the entries with error hold characters that a windows-1252 TM "
                      "cannot hold (lines 2, 4, 6 and 8)."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("1 of the empty ones (line 9) hold numbers"), std::string::npos)
      << text;
}

}  // namespace

// A file is read in pieces of 64 KiB: a character cut by a piece's end is
// whole with the next one, while a character cut by the file's end, or a
// byte that is no UTF-8 in a later piece, makes the file windows-1252.
TEST(TextFileFormTest, UtfEightIsToldAcrossThePiecesTheFileIsReadIn) {
  constexpr size_t kPiece = 64 * 1024;
  struct Case {
    const char* what;
    std::string character;  // placed to straddle the first piece's end
    std::string ending;
    TextFileEncoding expected;
  };
  const Case cases[] = {
      {"two bytes", "\xC3\xA9", "\n", TextFileEncoding::kUtf8},
      {"three bytes", "\xE2\x82\xAC", "\n", TextFileEncoding::kUtf8},
      {"four bytes", "\xF0\x9F\x98\x80", "\n", TextFileEncoding::kUtf8},
      {"a stray byte later", "\xE2\x82\xAC", "x\xE9\n", TextFileEncoding::kWindows1252},
      {"a surrogate later", "\xE2\x82\xAC", "\xED\xA0\x80\n", TextFileEncoding::kWindows1252},
      {"cut at the end", "\xE2\x82\xAC", "\xE2\x82", TextFileEncoding::kWindows1252},
      {"a lead byte at the end", "\xC3\xA9", "\xF0", TextFileEncoding::kWindows1252},
  };
  ScratchDir dir;
  const std::string path = dir.File("in.txt");
  for (const Case& c : cases) {
    // before runs from 1 to the character's length minus 1. The character starts kPiece - before
    // bytes into the file, so the first piece holds its first before bytes and the second piece
    // the rest. For a three-byte character, the first piece holds one byte and then two. The
    // ending then adds a later stray byte or surrogate, or cuts the file inside a character.
    for (size_t before = 1; before < c.character.size(); ++before) {
      const std::string text =
          std::string(kPiece - before, 'a') + c.character + "\tb\n" + c.ending;
      WriteBytes(path, ToBytes(text));
      TextFileForm form;
      // TellTextFileForm reads the file through Env and must succeed in every case. Only the
      // encoding it tells is compared.
      ASSERT_TRUE(TellTextFileForm(Env::Default(), path, TextFileEncoding::kDetect, &form).ok());
      EXPECT_EQ(form.encoding, c.expected) << c.what << ", " << before << " before the end";
    }
  }
}
