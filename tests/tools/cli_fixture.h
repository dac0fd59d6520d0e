// tarvenna-tm run as a user runs it, on a TM made for each test.

#ifndef TARVENNA_TESTS_TOOLS_CLI_FIXTURE_H_
#define TARVENNA_TESTS_TOOLS_CLI_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program_run.h"
#include "tests/test_support.h"

using ToolRun = ProgramRun;

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    tm_ = dir_.File("test.vrx");
    ASSERT_EQ(Tool({"new", tm_, "en-us", "fr-fr"}).status, 0);
  }

  // Runs the tool, its standard input read from the file `in` if one is
  // named; with `asNobody`, as the user nobody when the tests run as root,
  // who may read and write every file (POSIX only).
  ToolRun Tool(const std::vector<std::string>& arguments, bool asNobody = false,
               const std::string& in = "") {
    const std::string out = dir_.File("stdout"), err = dir_.File("stderr");
#ifdef _WIN32
    (void)asNobody;
    const int status = RunAndWait(TARVENNA_TM_EXECUTABLE, arguments, out, err, in);
#else
    const int status =
        RunAndWait(TARVENNA_TM_EXECUTABLE, arguments, out, err, in, asNobody);
#endif
    return Result(status, out, err);
  }

#ifndef _WIN32
  // Runs the tool with its standard streams as `streams` says (see
  // RunWithStreams); output that goes to a file of the test is returned.
  ToolRun ToolWith(const std::vector<std::string>& arguments,
                   const StandardStreams& streams) {
    const int status = RunWithStreams(TARVENNA_TM_EXECUTABLE, arguments, streams);
    return Result(status, streams.out, streams.err);
  }
#endif

  std::string File(const std::string& name, const std::string& content) {
    const std::string path = dir_.File(name);
    WriteBytes(path, ToBytes(content));
    return path;
  }

  std::string Text(const std::string& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }

  ScratchDir dir_;
  std::string tm_;

 private:
  // Only what went to files is read back: "/dev/full" or a FIFO has no end.
  ToolRun Result(int status, const std::string& out, const std::string& err) {
    auto text = [this](const std::string& path) {
      std::error_code ignored;
      return std::filesystem::is_regular_file(PathOf(path), ignored) ? Text(path)
                                                                    : std::string();
    };
    return ToolRun{status, text(out), text(err)};
  }
};

#endif  // TARVENNA_TESTS_TOOLS_CLI_FIXTURE_H_
