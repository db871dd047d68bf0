// How long `kestrane check` of the shipped content takes, as a user runs it: the program as a
// child process, start to exit, over rounds; the median with its range, and its ratio to 10 ms
// as a `ratio:` line. The first run is left out (it fills the file cache).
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

// Milliseconds from start to exit of `program check`, its output thrown away.
double checkMs(const std::string& program) {
  std::string name = program, command = "check";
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
    std::fprintf(stderr, "%s check failed\n", program.c_str());
    std::exit(2);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  const std::string program =
      (std::filesystem::canonical("/proc/self/exe").parent_path() / "kestrane").string();
  checkMs(program);
  std::vector<double> ms;
  for (int round = 0; round < kRounds; ++round) ms.push_back(checkMs(program));
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  bench::Targets targets;
  targets.check("check of the shipped content / 10 ms", median / kTargetMs, 1.0);
  std::printf("ratio: check of the shipped content / 10 ms: %.3f (target <= 1; median %.2f ms of %d runs, range %.2f-%.2f)\n",
              median / kTargetMs, median, kRounds, ms.front(), ms.back());
  return targets.exitCode();
}
