// tarvenna-tm end to end: the program run as a user runs it.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "interchange/export_tmx.h"
#include "interchange/export_opentag.h"
#include "engine/rollback_journal.h"
#include "engine/test_peers.h"
#include "engine/file_tm.h"
#include "engine/tm_store.h"
#include "tests/tools/cli_fixture.h"

namespace {

TEST_F(CliTest, NewCreatesAnEmptyTmWithUpperCaseLocales) {
  const ToolRun info = Tool({"info", tm_});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out,
            "Source locale: EN-US\nTarget locale: FR-FR\nEncoding: windows-1252\nEntries: 0\n");
  EXPECT_EQ(ReadBytes(tm_).size(), 82u);
}

TEST_F(CliTest, NewRefusesAnExistingFileUnlessForced) {
  ASSERT_EQ(Tool({"add", tm_, "Open", "Ouvrir"}).status, 0);
  const Bytes before = ReadBytes(tm_);
  const ToolRun refused = Tool({"new", tm_, "DE-DE", "FR-FR"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("already exists"), std::string::npos);
  EXPECT_EQ(ReadBytes(tm_), before);

  ASSERT_EQ(Tool({"new", tm_, "DE-DE", "FR-FR", "--force"}).status, 0);
  EXPECT_NE(Tool({"info", tm_}).out.find("Source locale: DE-DE\n"), std::string::npos);
  EXPECT_NE(Tool({"info", tm_}).out.find("Entries: 0\n"), std::string::npos);
}

// A UTF-8 TM holds every language: what is typed is what is stored, found
// (a case variant at 99 %) and exported.
TEST_F(CliTest, AUtf8TmHoldsEveryLanguage) {
  const std::string tm = dir_.File("pl.vrx");
  ASSERT_EQ(Tool({"new", tm, "pl-pl", "en-us", "--encoding", "utf-8"}).status, 0);
  EXPECT_EQ(Tool({"info", tm}).out,
            "Source locale: PL-PL\nTarget locale: EN-US\nEncoding: UTF-8\nEntries: 0\n");
  ASSERT_EQ(Tool({"add", tm, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85",
                  "Feel \xF0\x9F\x98\x80"}).status,
            0);
  const ToolRun imported = Tool({"import", tm, File("ru.txt", "\xEF\xBB\xBF"
      "\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB"
      "\tOpen the file\nCaf\xE9\tnot UTF-8\n")});
  EXPECT_EQ(imported.status, 0);
  EXPECT_NE(imported.out.find("   added = 1\n"), std::string::npos) << imported.out;
  EXPECT_NE(imported.out.find("1 of the lines with error (line 2) are not valid UTF-8, the "
                              "encoding the file was read in."),
            std::string::npos)
      << imported.out;
  EXPECT_EQ(Tool({"query", tm, "ZA\xC5\xBB\xC3\x93\xC5\x81\xC4\x86 G\xC4\x98\xC5\x9AL\xC4\x84"}).out,
            "99\tZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85\tFeel "
            "\xF0\x9F\x98\x80\n");
  const std::string tmx = dir_.File("pl.tmx");
  ASSERT_EQ(Tool({"export-tmx", tm, tmx, "--tmx-version", "1.4b"}).status, 0);
  EXPECT_NE(Text(tmx).find("<seg>Feel \xF0\x9F\x98\x80</seg>"), std::string::npos);

  const ToolRun other = Tool({"new", dir_.File("x.vrx"), "PL", "EN", "--encoding", "latin-2"});
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.err, "tarvenna-tm: --encoding takes windows-1252 or UTF-8\n");
}

// A TM's locales are language tags (BCP 47), as long as a language needs;
// anything else would give TMX documents that no tool reads.
TEST_F(CliTest, LocalesAreLanguageTags) {
  const struct {
    const char* source;
    const char* target;
    int status;
    const char* info;  // the locales as info shows them
  } cases[] = {
      {"zh-Hans", "sr-Latn-RS", 0, "Source locale: ZH-HANS\nTarget locale: SR-LATN-RS\n"},
      {"es-419", "pt-BR", 0, "Source locale: ES-419\nTarget locale: PT-BR\n"},
      {"en_us", "de", 0, "Source locale: EN_US\nTarget locale: DE\n"},
      {"", "fr-FR", 2, ""},
      {"\xC3\xA9s-\xC3\xA9s", "fr-FR", 2, ""},
      {"en us", "fr-FR", 2, ""},
      {"en--us", "fr-FR", 2, ""},
      {"en-US", "toolongsubtag", 2, ""},
      {"en-US-x-aaaaaaaa-bbbbbbbb-cccccccc", "de-DE-x-dddddddd-eeeeeeee", 2, ""},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.File("tags.vrx");
    std::filesystem::remove(PathOf(path));
    const ToolRun run = Tool({"new", path, c.source, c.target});
    EXPECT_EQ(run.status, c.status) << c.source << " " << c.target << ": " << run.err;
    if (c.status == 0) {
      EXPECT_EQ(Tool({"info", path}).out.rfind(c.info, 0), 0u) << c.source;
    } else {
      EXPECT_FALSE(std::filesystem::exists(PathOf(path))) << c.source;
      EXPECT_NE(run.err.find(c.status == 2 && std::string(c.target).size() > 20
                                 ? "too long to be kept together"
                                 : "is not a language tag"),
                std::string::npos)
          << run.err;
    }
  }
}

TEST_F(CliTest, AddReportsEachRefusal) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"add", tm_, "Open the file", "Ouvrir le fichier", "--type", "menu"}, 0, ""},
      {{"add", tm_, "Open the file", "Ouvrir le fichier", "--type=menu", "--id", "X"}, 1,
       "This entry exists already.\n"},
      {{"add", tm_, "   ", "Rien"}, 1, "Empty entry.\n"},
      // Not empty, but without words: said so, in both encodings alike.
      {{"add", tm_, "02/02/2009", "02/02/2009"}, 1,
       "Empty entry.\nThe source text has no words, only numbers, punctuation or "
       "symbols.\nA text without words cannot be found by a query, so it is not "
       "added.\n"},
      {{"add", tm_, std::string(5121, 'a'), "Long"}, 1, "Error adding the new entry.\n"},
      {{"add", tm_, "Close", "Fermer", "--pos", "1,2,3"}, 2,
       "Please enter an integer between -999 and 9999.\n"},
      {{"add", tm_, "Close", "Fermer", "--pos", "1,2,3,10000"}, 2,
       "Please enter an integer between -999 and 9999.\n"},
      {{"add", tm_, "Close", "Fermer", "--pos", "-999,0,9999,7"}, 0, ""},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[2];
    EXPECT_EQ(run.err, c.err) << c.arguments[2];
  }
  EXPECT_NE(Tool({"info", tm_}).out.find("Entries: 2\n"), std::string::npos);
}

TEST_F(CliTest, ImportPrintsTheSummary) {
  const std::string file = File("in.txt", "Open\tOuvrir\nOpen\tOuvrir\n42\tx\n\tClose\tFermer\r\n");
  const ToolRun run = Tool({"import", tm_, file});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "The file '" + file +
                         "' has been processed. 4 records read:\n   added = 2\n"
                         "   empty = 1\n   already in the TM = 1\n   with error = 0.\n"
                         "1 of the empty ones (line 3) hold numbers, punctuation or "
                         "symbols but no words: a text without words cannot be found "
                         "by a query.\n");
  const std::string missing = dir_.File("missing.txt");
  const ToolRun failed = Tool({"import", tm_, missing});
  EXPECT_EQ(failed.status, 1);
#ifdef _WIN32
  // The system's own words for the cause, in the user's language.
  const std::string first = "Could not open the file '" + missing + "'.\n";
  EXPECT_EQ(failed.err.rfind(first, 0), 0u) << failed.err;
  EXPECT_GT(failed.err.size(), first.size() + 1) << "the cause";
#else
  EXPECT_EQ(failed.err, "Could not open the file '" + missing +
                            "'.\nNo such file or directory\n");
#endif
}

TEST_F(CliTest, QueryListsHitsBestFirst) {
  Tool({"import", tm_, File("in.txt", "Open the file\tOuvrir le fichier\n"
                                      "open the file\touvrir le fichier\n"
                                      "Open the file now\tOuvrir le fichier maintenant\n"
                                      "Close the window\tFermer la fen\xEAtre\n")});
  EXPECT_EQ(Tool({"query", tm_, "Open the file"}).out,
            "100\tOpen the file\tOuvrir le fichier\n"
            "99\topen the file\touvrir le fichier\n"
            "85\tOpen the file now\tOuvrir le fichier maintenant\n");
  EXPECT_EQ(Tool({"query", tm_, "Open the file", "--threshold", "90"}).out,
            "100\tOpen the file\tOuvrir le fichier\n99\topen the file\touvrir le fichier\n");
  EXPECT_EQ(Tool({"query", tm_, "window", "--concordance"}).out,
            "98\tClose the window\tFermer la fen\xC3\xAAtre\n");
  EXPECT_EQ(Tool({"query", tm_, "nothing here"}).out, "");
  EXPECT_EQ(Tool({"query", tm_, "x", "--threshold", "0"}).status, 2);
  EXPECT_EQ(Tool({"query", tm_, "x", "--threshold", "abc"}).status, 2);
}

// The terminal speaks UTF-8, the TM windows-1252.
TEST_F(CliTest, TextsAreConvertedToAndFromWindows1252) {
  ASSERT_EQ(Tool({"add", tm_, "Caf\xC3\xA9 \xE2\x82\xAC", "\xC5\x93uvre"}).status, 0);
  FileTm storeTm;
  TmStore& store = storeTm.store();
  ASSERT_EQ(store.Open(tm_.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
  TmEntry entry;
  ASSERT_TRUE(store.ReadEntry(entry, store.FirstKey()));
  EXPECT_EQ(entry.source, "Caf\xE9 \x80");
  EXPECT_EQ(entry.target, "\x9Cuvre");
  EXPECT_EQ(Tool({"query", tm_, "caf"}).out, "99\tCaf\xC3\xA9 \xE2\x82\xAC\t\xC5\x93uvre\n");
}

// Text the TM cannot hold is refused, never stored as "?": a second such
// entry would otherwise be refused as a duplicate of the first.
TEST_F(CliTest, TextsTheTmCannotHoldAreRefusedByName) {
  const Bytes before = ReadBytes(tm_);
  const struct {
    std::vector<std::string> command;
    const char* named;
  } cases[] = {
      {{"add", tm_, "Chinese \xE4\xB8\xAD\xE6\x96\x87 text", "Chinois"},
       "\xE4\xB8\xAD \xE6\x96\x87"},
      {{"add", tm_, "Greek", "\xCE\xB1\xCE\xB2\xCE\xB1"}, "\xCE\xB1 \xCE\xB2"},
#ifndef _WIN32  // Windows passes arguments as UTF-16: never invalid UTF-8
      {{"add", tm_, "Open", "Ouvrir", "--id", "caf\xC3"}, "\\xC3"},
#endif
      {{"add", tm_, "Open", "Ouvrir", "--type", "\xF0\x9F\x98\x80"},
       "\xF0\x9F\x98\x80"},
      {{"query", tm_, "Chinese \xE4\xB8\xAD\xE6\x96\x87 text"},
       "\xE4\xB8\xAD \xE6\x96\x87"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.command);
    EXPECT_EQ(run.status, 1) << c.named;
    EXPECT_EQ(run.err, "A windows-1252 TM cannot hold these characters: " +
                           std::string(c.named) +
                           "\nNothing was stored. Replace them, or keep such "
                           "texts in a TM of another encoding.\n");
  }
  EXPECT_EQ(ReadBytes(tm_), before);
}

TEST_F(CliTest, ExportsEqualTheEngineExports) {
  Tool({"add", tm_, "Open the file", "Ouvrir", "--type", "menu", "--pos", "1,2,3,4"});
  Tool({"add", tm_, "Save \xE2\x80\x99quoted\xE2\x80\x99", "Enregistrer", "--id", "K2"});
  const std::string otf = dir_.File("cli.otf"), tmx = dir_.File("cli.tmx");
  ASSERT_EQ(Tool({"export-opentag", tm_, otf}).status, 0);
  ASSERT_EQ(Tool({"export-tmx", tm_, tmx}).status, 0);

  FileTm storeTm;

  TmStore& store = storeTm.store();
  ASSERT_EQ(store.Open(tm_.c_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
  const std::string engineOtf = dir_.File("engine.otf"), engineTmx = dir_.File("engine.tmx");
  ASSERT_TRUE(ExportOpenTag(storeTm, engineOtf, "Tarvenna", true).ok());
  ASSERT_TRUE(ExportTmx(storeTm, engineTmx, "Tarvenna", "1.00", true).ok());
  EXPECT_EQ(ReadBytes(otf), ReadBytes(engineOtf));
  EXPECT_EQ(ReadBytes(tmx), ReadBytes(engineTmx));
}

TEST_F(CliTest, NoExportOverTheTm) {
  Tool({"add", tm_, "Open", "Ouvrir"});
  const Bytes before = ReadBytes(tm_);
  const std::string sameFile = dir_.File("./test.vrx");
  for (const char* command : {"export-opentag", "export-tmx"}) {
    const ToolRun run = Tool({command, tm_, sameFile});
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find("is the open TM"), std::string::npos) << command;
  }
  EXPECT_EQ(ReadBytes(tm_), before);
}

// Nor over another TM, or a journal a TM may need: an export never replaces
// a TM.
TEST_F(CliTest, NoExportOverAnotherTmOrAJournal) {
  const std::string other = dir_.File("other.vrx");
  ASSERT_EQ(Tool({"new", other, "DE-DE", "FR-FR"}).status, 0);
  const std::string journal = File("x.vrx-journal", "TvJrnl02 and what a journal holds");
  const Bytes otherBefore = ReadBytes(other), journalBefore = ReadBytes(journal);
  for (const std::string& target : {other, journal}) {
    for (const char* command : {"export-opentag", "export-tmx"}) {
      const ToolRun run = Tool({command, tm_, target});
      EXPECT_EQ(run.status, 1) << command;
      EXPECT_EQ(run.err, "The file '" + target +
                             "' is a Tarvenna TM, or the rollback journal of one.\nAn "
                             "export is never written over a TM; please choose another "
                             "file.\n");
    }
  }
  EXPECT_EQ(ReadBytes(other), otherBefore);
  EXPECT_EQ(ReadBytes(journal), journalBefore);
}

// A text no XML document can carry is refused when it is given, since no
// export could write it back; one already in a TM is written as "?", and
// the export says so.
TEST_F(CliTest, CharactersXmlCannotCarry) {
  const Bytes before = ReadBytes(tm_);
  const ToolRun refused = Tool({"add", tm_, "Ring the bell\x07", "Sonner\x1B\x07"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "The text holds characters that no TMX or OpenTag document can carry: "
            "U+0007\nNothing was stored. Remove them, and try again.\n");
  EXPECT_EQ(ReadBytes(tm_), before);

  {
    FileTm storeTm;
    TmStore& store = storeTm.store();
    ASSERT_EQ(store.Open(tm_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
    ASSERT_EQ(store.AddEntry("Ring the bell\x07", "Sonner", "", "", -1, -1, -1, -1),
              AddOutcome::kAdded);
    ASSERT_EQ(store.AddEntry("Open", "Ouvrir", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
    ASSERT_TRUE(store.SaveIndex());
  }
  const std::string tmx = dir_.File("out.tmx");
  const ToolRun exported = Tool({"export-tmx", tm_, tmx, "--tmx-version", "1.4b"});
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(exported.err, "The TM was exported to the file '" + tmx +
                              "', but 1 of its entries hold characters that no XML "
                              "document can carry (control characters); they were "
                              "written as \"?\".\n");
  EXPECT_NE(Text(tmx).find("<seg>Ring the bell?</seg>"), std::string::npos);
}

// An encoding name that cannot stand in an XML declaration (a crafted or
// damaged TM's) gives no document at all rather than a broken one.
TEST_F(CliTest, OpenTagRefusesAnEncodingNameXmlCannotDeclare) {
  Bytes bytes = ReadBytes(tm_);
  const std::string crafted = "x'?><evil/ab";  // as long as "windows-1252"
  std::copy(crafted.begin(), crafted.end(), bytes.begin() + 20);
  WriteBytes(tm_, bytes);
  const std::string otf = dir_.File("out.otf");
  const ToolRun run = Tool({"export-opentag", tm_, otf});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("its encoding name 'x'?><evil/ab' cannot be declared"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(otf));
}

// A TM whose journal was damaged after a crash: the journal is kept aside,
// the message says where and how to roll the TM back with it, and recover
// does so.
TEST_F(CliTest, ADamagedJournalIsKeptAndCanBeUsedKnowingly) {
  {
    TmStore writer;
    ASSERT_EQ(writer.Open(tm_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
    for (const char* source : {"Open the file", "Close the file", "Save the file"}) {
      ASSERT_EQ(writer.AddEntry(source, "x", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
    }
    ASSERT_TRUE(writer.SaveIndex());
    // Enough that their records reach the disk over the index as saved.
    for (int i = 0; i < 3000; ++i) {
      const std::string source = "Entry number " + std::string(1, 'a' + i % 26) +
                                 std::string(1 + i / 26, 'z') + " of many";
      writer.AddEntry(source.c_str(), std::string(200, 'y').c_str(), "", "", -1, -1, -1, -1);
    }
    TmEngineTestPeer::AbandonLikeAKilledProcess(writer);
  }
  std::string canonical;
  Env::Default()->CanonicalPath(tm_, &canonical);
  const std::string journal = JournalPathFor(canonical);
  Bytes bytes = ReadBytes(journal);
  bytes.at(40 + 82 + 4) ^= 1;  // a key word's letter in the saved index
  WriteBytes(journal, bytes);

  const ToolRun refused = Tool({"add", tm_, "Print", "Imprimer"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("The journal was kept as '" + journal + ".damaged'"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("tarvenna-tm recover TM JOURNAL"), std::string::npos);
  const ToolRun recovered = Tool({"recover", tm_, journal + ".damaged"});
  EXPECT_EQ(recovered.status, 0) << recovered.err;
  EXPECT_NE(recovered.out.find("it holds 3 entries"), std::string::npos) << recovered.out;
  EXPECT_NE(Tool({"info", tm_}).out.find("Entries: 3\n"), std::string::npos);
}

// A file that is not a TM, or none at all: each command says so and writes
// nothing, neither to that file nor anywhere else.
TEST_F(CliTest, UnopenableTms) {
  const std::string notTm = File("notes.txt", "Open\tOuvrir\n");
  const std::string missing = dir_.File("missing.vrx");
  const std::string input = File("in.txt", "Open\tOuvrir\n");
  const std::string out = dir_.File("out.xml");
  for (const std::string& tm : {notTm, missing}) {
    const std::vector<std::vector<std::string>> commands = {
        {"info", tm},        {"add", tm, "Open", "Ouvrir"}, {"import", tm, input},
        {"query", tm, "x"}, {"export-opentag", tm, out},   {"export-tmx", tm, out},
    };
    const std::string why = tm == notTm
                                ? "The file '" + tm + "' is not a Tarvenna TM file.\n"
                                : "The TM file '" + tm + "' does not exist.\n";
    for (const auto& command : commands) {
      const ToolRun run = Tool(command);
      EXPECT_EQ(run.status, 1) << command[0] << " " << tm;
      EXPECT_EQ(run.err, why) << command[0];
    }
  }
  EXPECT_EQ(Text(notTm), "Open\tOuvrir\n");
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(out));
}

// While another program writes to the TM, no command may write to it.
TEST_F(CliTest, TmInUseByAnotherProgram) {
  ASSERT_EQ(Tool({"add", tm_, "Open", "Ouvrir"}).status, 0);
  const std::string inUse =
      "The TM file is in use by another program.\nClose it there, or wait until "
      "that program has finished with it, and try again.\n";
  TmStore writer;
  ASSERT_EQ(writer.Open(tm_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
  const Bytes before = ReadBytes(tm_);
  const std::vector<std::vector<std::string>> writing = {
      {"add", tm_, "Close", "Fermer"},
      {"import", tm_, File("in.txt", "Close\tFermer\n")},
      {"new", tm_, "EN-US", "DE-DE", "--force"},
  };
  for (const auto& command : writing) {
    const ToolRun run = Tool(command);
    EXPECT_EQ(run.status, 1) << command[0];
    EXPECT_EQ(run.err, inUse) << command[0];
  }
  EXPECT_EQ(ReadBytes(tm_), before);
  // Reading stays possible, in the middle of the writer's change too: the
  // reader sees the TM as last saved.
  EXPECT_EQ(Tool({"query", tm_, "Open"}).out, "100\tOpen\tOuvrir\n");
  ASSERT_EQ(writer.AddEntry("Print", "Imprimer", "", "", -1, -1, -1, -1), AddOutcome::kAdded);
  EXPECT_EQ(Tool({"query", tm_, "Open"}).out, "100\tOpen\tOuvrir\n");
  EXPECT_EQ(Tool({"query", tm_, "Print"}).out, "");
  ASSERT_TRUE(writer.SaveIndex());
  EXPECT_EQ(Tool({"query", tm_, "Print"}).out, "100\tPrint\tImprimer\n");
}

// What lies at the journal's path and is no journal of this TM is named,
// left alone, and keeps every command from touching the TM.
TEST_F(CliTest, AJournalPathThatHoldsSomethingElse) {
  ASSERT_EQ(Tool({"add", tm_, "Open", "Ouvrir"}).status, 0);
  const Bytes before = ReadBytes(tm_);
  const std::string journal = tm_ + "-journal";
#ifndef _WIN32
  ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
  const ToolRun fifo = Tool({"info", tm_});
  EXPECT_EQ(fifo.status, 1);
  EXPECT_EQ(fifo.err.rfind("The TM's rollback journal '" + journal +
                               "' cannot be read: Is a FIFO (named pipe).\n",
                           0),
            0u)
      << fifo.err;
  std::remove(journal.c_str());
#endif

  WriteBytes(journal, ToBytes("my notes\n"));
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"info", tm_},
        std::vector<std::string>{"add", tm_, "Close", "Fermer"}}) {
    const ToolRun run = Tool(command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("The file '" + journal +
                                "' beside the TM is not this TM's rollback journal.\n",
                            0),
              0u)
        << run.err;
  }
  EXPECT_EQ(ReadBytes(journal), ToBytes("my notes\n"));
  EXPECT_EQ(ReadBytes(tm_), before);
}

#ifndef _WIN32  // a folder the user may not write to
// Replacing a TM is one checked step: a file that cannot be deleted is
// reported, and nothing is opened in its place.
TEST_F(CliTest, NewForceReportsAFileThatCannotBeReplaced) {
  ASSERT_EQ(Tool({"add", tm_, "Open", "Ouvrir"}).status, 0);
  const std::string folder = dir_.File("locked");
  std::filesystem::create_directory(folder);
  const std::string tm = folder + "/t.vrx";
  std::filesystem::copy_file(tm_, tm);
  chmod(folder.c_str(), 0555);
  const ToolRun run = Tool({"new", tm, "EN-US", "DE-DE", "--force"}, true);
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Could not open or create the TM file.\nYou may have specified an existing "
            "read-only file or you may not have write permission in the specified "
            "folder.\n");
  EXPECT_EQ(ReadBytes(tm), ReadBytes(tm_));
}
#endif

// A TM's path may hold any characters: the command line, the engine and
// the exports take it as typed, and OpenTag names it in the TM's encoding.
TEST_F(CliTest, APathInAnyScript) {
  const std::string tm =
      dir_.File("\xC3\x8D" "diomas \xE6\x97\xA5\xE6\x9C\xAC \xCE\x95\xCE\xBB.vrx");
  ASSERT_EQ(Tool({"new", tm, "en-us", "fr-fr"}).status, 0);
  ASSERT_EQ(Tool({"import", tm, File("\xD0\x98\xD0\xBC\xD0\xBF.txt", "Open\tOuvrir\n")}).status,
            0);
  EXPECT_EQ(Tool({"query", tm, "open"}).out, "99\tOpen\tOuvrir\n");
  const std::string otf = dir_.File("\xE6\x97\xA5.otf");
  ASSERT_EQ(Tool({"export-opentag", tm, otf}).status, 0);
  EXPECT_NE(Text(otf).find("\xCD" "diomas ?? ??.vrx' datatype"), std::string::npos) << Text(otf);
  const ToolRun inUse = [&] {
    TmStore writer;
    EXPECT_EQ(writer.Open(tm.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
    return Tool({"add", tm, "Close", "Fermer"});
  }();
  EXPECT_EQ(inUse.status, 1);
  EXPECT_NE(inUse.err.find("in use by another program"), std::string::npos);
}

// A TMX round trip on the command line: TMX 1.4b out, known by its
// content on the way in, every entry back.
TEST_F(CliTest, TmxRoundTrip) {
  Tool({"add", tm_, "Open the file", "Ouvrir le fichier", "--type", "menu", "--pos",
        "1,2,3,4", "--id", "ID_OPEN"});
  Tool({"add", tm_, "Caf\xC3\xA9 & <cr\xC3\xA8me>", "\xE2\x82\xAC 5"});
  const std::string tmx = dir_.File("ui.tmx");
  ASSERT_EQ(Tool({"export-tmx", tm_, tmx, "--tmx-version", "1.4b"}).status, 0);
  EXPECT_EQ(0u, Text(tmx).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0));
  const std::string copy = dir_.File("copy.vrx");
  ASSERT_EQ(Tool({"new", copy, "EN-US", "FR-FR"}).status, 0);
  const ToolRun imported = Tool({"import", copy, tmx});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "The file '" + tmx +
                              "' has been processed. 2 records read:\n   added = 2\n"
                              "   empty = 0\n   already in the TM = 0\n   with error = "
                              "0\n   without the TM's two languages = 0.\n");
  const std::string a = dir_.File("a.otf"), b = dir_.File("b.otf");
  Tool({"export-opentag", tm_, a});
  Tool({"export-opentag", copy, b});
  std::string original = Text(a), again = Text(b);
  again.replace(again.find(copy), copy.size(), tm_);
  EXPECT_EQ(original, again);

  EXPECT_EQ(Tool({"export-tmx", tm_, tmx, "--tmx-version", "2.0"}).status, 2);
  WriteBytes(tmx, ToBytes("<tmx version='1.4'><header/><body><tu>"));
  const ToolRun broken = Tool({"import", copy, tmx});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err, "The file '" + tmx +
                            "' cannot be imported: no element found, at line 1, column "
                            "39.\nNothing of it was added to the TM.\n");
}

// Many queries in one run: each hit on a line that says which input line
// it answers; a line without hits writes nothing.
TEST_F(CliTest, BatchQuery) {
  Tool({"import", tm_, File("in.txt", "Open the file\tOuvrir le fichier\n"
                                      "open the file\touvrir le fichier\n"
                                      "Close the window\tFermer la fen\xEAtre\n")});
  const std::string queries = File("queries.txt", "Open the file\r\nnothing\nthe window "
                                                  "close\n");
  const ToolRun all = Tool({"batch-query", tm_, queries});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out,
            "1\t100\tOpen the file\tOuvrir le fichier\n"
            "1\t99\topen the file\touvrir le fichier\n"
            "3\t98\tClose the window\tFermer la fen\xC3\xAAtre\n");
  EXPECT_EQ(Tool({"batch-query", tm_, queries, "--best", "--threshold", "99"}).out,
            "1\t100\tOpen the file\tOuvrir le fichier\n");
  // From standard input, with a line the TM cannot hold named on the way.
  const std::string input = File("stdin.txt", "\xE4\xB8\xAD\r\nclose\n");
  const ToolRun piped = Tool({"batch-query", tm_, "-", "--concordance"}, false, input);
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.out, "2\t99\tClose the window\tFermer la fen\xC3\xAAtre\n");
  EXPECT_EQ(piped.err, "1: A windows-1252 TM cannot hold these characters: "
                       "\xE4\xB8\xAD\nNothing was stored. Replace them, or keep such "
                       "texts in a TM of another encoding.\n");
}

TEST_F(CliTest, UsageErrors) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"frobnicate"},
      {"info"},
      {"info", tm_, "extra"},
      {"add", tm_, "Open"},
      {"add", tm_, "Open", "Ouvrir", "--colour", "red"},
      {"add", tm_, "Open", "Ouvrir", "--id"},
      {"query", tm_, "x", "--concordance=yes"},
  };
  for (const auto& arguments : bad) {
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.status, 2) << (arguments.empty() ? "" : arguments[0]);
    EXPECT_NE(run.err.find("Usage: tarvenna-tm"), std::string::npos);
  }
  const ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tarvenna-tm", 0), 0u);
  EXPECT_EQ(Tool({"query", "--help"}).status, 0);
}

// "--" lets a text begin with two dashes.
TEST_F(CliTest, DoubleDashEndsTheOptions) {
  EXPECT_EQ(Tool({"add", tm_, "--", "--verbose mode", "mode bavard"}).status, 0);
  EXPECT_EQ(Tool({"query", tm_, "--", "--verbose mode"}).out,
            "100\t--verbose mode\tmode bavard\n");
}

// A shared TM is opened by libpq on every platform the tool is built for:
// a server that cannot be reached is named, without the password, with
// libpq's reason.
TEST_F(CliTest, ASharedTmWhoseServerCannotBeReachedIsNamedWithTheReason) {
  const ToolRun run =
      Tool({"info", "postgresql://translator:secret@127.0.0.1:1/team?tm=ui&connect_timeout=5"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("Could not open the shared TM "
                         "'postgresql://translator@127.0.0.1:1/team?tm=ui&connect_timeout=5': "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("port 1 failed"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
}

}  // namespace
