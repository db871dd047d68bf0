// How long `kestrane check` of the shipped content takes, as a user runs it: the program as a
// child process, start to exit, over rounds; the median with its range, and its ratio to 10 ms
// as a `ratio:` line. `kestrane --help` runs in the same rounds, alternating with it, and is
// printed beside: what starting and leaving the program costs before check does anything. The
// first run of each is left out (it fills the file cache).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_env.h"

extern char** environ;

namespace {

constexpr int kRounds = 41;
constexpr double kTargetMs = 10;

// Milliseconds from start to exit of `program command`, its output thrown away.
double runMs(const std::string& program, std::string command) {
  std::string name = program;
  char* argv[] = {name.data(), command.data(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s failed\n", program.c_str(), command.c_str());
    std::exit(2);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  const std::string program =
      (std::filesystem::canonical("/proc/self/exe").parent_path() / "kestrane").string();
  runMs(program, "check");
  runMs(program, "--help");
  std::vector<double> ms, start;
  for (int round = 0; round < kRounds; ++round) {
    ms.push_back(runMs(program, "check"));
    start.push_back(runMs(program, "--help"));
  }
  std::sort(ms.begin(), ms.end());
  std::sort(start.begin(), start.end());
  const double median = ms[ms.size() / 2];
  bench::Targets targets;
  targets.check("check of the shipped content / 10 ms", median / kTargetMs, 1.0);
  std::printf("ratio: check of the shipped content / 10 ms: %.3f (target <= 1; median %.2f ms of %d runs, range %.2f-%.2f)\n",
              median / kTargetMs, median, kRounds, ms.front(), ms.back());
  std::printf("for comparison, `kestrane --help`: median %.2f ms (range %.2f-%.2f)\n", start[start.size() / 2],
              start.front(), start.back());
  return targets.exitCode();
}
