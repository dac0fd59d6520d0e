// tarvenna-tm and its standard streams: closed, full or gone, the tool
// never writes where it did not mean to and never reports a failure as
// success.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string>

#include "tests/tools/cli_fixture.h"

namespace {

#ifndef _WIN32

// A tool started with a standard stream closed still writes its messages
// to descriptor 2 and reads descriptor 0: a TM opened there would take them
// as its bytes, or be read as queries.
TEST_F(CliTest, ClosedStandardStreamsNeverReachTheTm) {
  ASSERT_EQ(Tool({"add", tm_, "Open the file", "Ouvrir le fichier"}).status, 0);
  const Bytes before = ReadBytes(tm_);
  const std::string out = dir_.File("out"), err = dir_.File("err");

  EXPECT_EQ(ToolWith({"add", tm_, "Open the file", "Ouvrir le fichier"}, {"", out, ""}).status, 1);
  EXPECT_EQ(ToolWith({"add", tm_, "Open the file", "x", "--pos", "1,2"}, {"", "", ""}).status, 2);
  EXPECT_EQ(ReadBytes(tm_), before);

  const ToolRun batch = ToolWith({"batch-query", tm_, "-"}, {"", out, err});
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out, "");
  EXPECT_EQ(Tool({"info", tm_}).out.find("Entries: 1\n") != std::string::npos, true);
}

// Whatever a command prints must reach its reader: a full disk fails the
// command, with the cause, instead of ending it quietly.
TEST_F(CliTest, OutputToAFullDiskFails) {
  ASSERT_EQ(Tool({"add", tm_, "Open the file", "Ouvrir le fichier"}).status, 0);
  const std::string queries = File("queries.txt", "Open the file\n");
  const std::string err = dir_.File("err");
  const std::vector<std::vector<std::string>> commands = {
      {"info", tm_},
      {"query", tm_, "Open the file"},
      {"batch-query", tm_, queries},
      {"import", tm_, File("in.txt", "Close\tFermer\n")},
  };
  for (const auto& command : commands) {
    const ToolRun run = ToolWith(command, {"/dev/null", "/dev/full", err});
    EXPECT_EQ(run.status, 1) << command[0];
    EXPECT_NE(run.err.find("could not write the output: No space left on device"),
              std::string::npos)
        << command[0] << ": " << run.err;
  }
}

// A reader that goes away ends a batch query, also where SIGPIPE is
// ignored (as under many supervisors): the rest would be read by no one.
TEST_F(CliTest, BatchQueryStopsWhenItsReaderIsGone) {
  ASSERT_EQ(Tool({"add", tm_, "Open the file", "Ouvrir le fichier"}).status, 0);
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "Open the file\n";
  const std::string queries = File("queries.txt", lines);
  const std::string err = dir_.File("err");
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  close(pipeEnds[0]);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_IGN);
    dup2(pipeEnds[1], 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    execl(TARVENNA_TM_EXECUTABLE, TARVENNA_TM_EXECUTABLE, "batch-query", tm_.c_str(),
          queries.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(Text(err).find("could not write the output: Broken pipe"), std::string::npos)
      << Text(err);
}

// Queries may come from a FIFO, as "<(command)" gives them.
TEST_F(CliTest, BatchQueryReadsAFifo) {
  ASSERT_EQ(Tool({"add", tm_, "Open the file", "Ouvrir le fichier"}).status, 0);
  const std::string fifo = dir_.File("queries");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const char lines[] = "Open the file\n";
    _exit(write(fd, lines, sizeof lines - 1) == sizeof lines - 1 ? 0 : 1);
  }
  const ToolRun run = Tool({"batch-query", tm_, fifo});
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\t100\tOpen the file\tOuvrir le fichier\n");
  EXPECT_EQ(Tool({"batch-query", tm_, dir_.File("")}).status, 1);  // a folder
}

#endif  // !_WIN32

// batch-query answers a line as query answers the same text: lines of any
// length, ended by LF, CR LF or a CR alone; a line that is no UTF-8 is
// blamed on the file, not on the TM.
TEST_F(CliTest, BatchQueryTakesWhatQueryTakes) {
  ASSERT_EQ(Tool({"add", tm_, "Open the file", "Ouvrir le fichier"}).status, 0);
  ASSERT_EQ(Tool({"add", tm_, "Save the file", "Enregistrer le fichier"}).status, 0);
  const std::string longLine = "Open the file" + std::string(70000, ' ');
#ifndef _WIN32  // a Windows command line holds 32,767 characters at most
  EXPECT_EQ(Tool({"query", tm_, longLine}).out, "99\tOpen the file\tOuvrir le fichier\n");
#endif
  const ToolRun run = Tool({"batch-query", tm_,
                            File("q.txt", longLine + "\nSave the file\rOpen the file\r\n"
                                          "Caf\xE9\rSave the file")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "1\t99\tOpen the file\tOuvrir le fichier\n"
            "2\t100\tSave the file\tEnregistrer le fichier\n"
            "3\t100\tOpen the file\tOuvrir le fichier\n"
            "5\t100\tSave the file\tEnregistrer le fichier\n");
  EXPECT_EQ(run.err,
            "4: the line is not UTF-8 (\\xE9); the lines of a query file are read "
            "as UTF-8\n");
}

// query writes its hits as batch-query does: a text's TAB or line end never
// breaks a hit's line.
TEST_F(CliTest, QueryEscapesWhatWouldBreakItsLines) {
  ASSERT_EQ(Tool({"add", tm_, "Open\tthe file", "Line one\r\nLine two \\ three"}).status, 0);
  EXPECT_EQ(Tool({"query", tm_, "Open the file"}).out,
            "99\tOpen\\tthe file\tLine one\\r\\nLine two \\\\ three\n");
}

}  // namespace
