// How long a change of a large TM goes without telling its progress: the
// program's window runs its events only when it is told, so the longest
// silence is the longest the window stands still. Opens the TM, adds one
// entry and commits it (the first change after Open: the duplicate check,
// the journal, the rewritten index), and prints the whole change's wall
// time, the reports and the longest time between two of them (or before
// the first, or after the last), and on standard error where that was.
//
//   build/bench/change_progress_bench TM.vrx
//
// The TM is changed: give it a copy (bench/compare-change-progress).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/file_tm.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: change_progress_bench TM.vrx\n");
    return 2;
  }
  FileTm tm;
  TmOpenOptions options;
  options.writable = true;
  if (tm.Open(argv[1], options) != OpenResult::kOpened) {
    std::fprintf(stderr, "%s does not open\n", argv[1]);
    return 1;
  }
  Clock::time_point last = Clock::now();
  const Clock::time_point start = last;
  Clock::duration longest{};
  int reports = 0;
  std::string where = "before the first report";
  uint64_t lastWhole = 0;
  tm.SetChangeProgress([&](uint64_t done, uint64_t whole) {
    const Clock::time_point now = Clock::now();
    if (now - last > longest) {
      longest = now - last;
      // A step starts where `whole` changes.
      where = whole != lastWhole ? "before the step of " + std::to_string(whole) + " starts"
                                 : "within the step of " + std::to_string(whole) + " at " +
                                       std::to_string(done);
    }
    lastWhole = whole;
    last = now;
    ++reports;
    return true;
  });
  TmEntry entry;
  entry.source = "A sentence no generated line has, added to time its change";
  entry.target = "Une phrase";
  if (tm.Add(entry) != AddOutcome::kAdded || !tm.Commit()) {
    std::fprintf(stderr, "the change failed\n");
    return 1;
  }
  const Clock::time_point end = Clock::now();
  if (end - last > longest) {
    longest = end - last;
    where = "after the last report";
  }
  std::printf("%d %.2f %.3f\n", reports, Seconds(end - start), Seconds(longest));
  std::fprintf(stderr, "the longest silence: %s\n", where.c_str());
  return 0;
}
