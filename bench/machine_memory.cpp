// What a machine costs in memory once content is read: a scene of N objects (100,000 unless
// KESTRANE_BENCH_MACHINES says otherwise), each with one machine of two states and the
// ordinary actions the shipped levels use most (Wait, IntAdd, SetField, ActivateGameObject),
// written to a temporary content folder. `kestrane run` (a few frames) and `kestrane check` run
// on it as child processes, as a user runs them, and their peak resident size, less that of the
// same command on a scene without the machines, divided by N is the cost of one machine. Rounds alternate the empty and the full scene; each figure is the median of
// the rounds with its range, and its ratio to 1.5 KB per machine is a `ratio:` line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;
constexpr double kTargetBytes = 1536;

// One object with its machine: it waits, then counts, writes the label's text and keeps its
// object on, as a level's counters and pickups do. Written tight: 100,000 of them stay under the
// size a content file may have.
std::string object(int i) {
  return R"({"name":"M)" + std::to_string(i) + R"(","components":[{"type":"Fsm","name":"Counter",)"
         R"("variables":{"count":{"int":0},"label":{"gameObject":"Label"}},"states":[)"
         R"({"name":"Idle","actions":[{"type":"Wait","time":0.05}],"transitions":{"FINISHED":"Count"}},)"
         R"({"name":"Count","actions":[{"type":"IntAdd","variable":{"var":"count"},"add":1},)"
         R"({"type":"SetField","gameObject":{"var":"label"},"component":"Text","field":"text","value":"on"},)"
         R"({"type":"ActivateGameObject","gameObject":"owner","activate":true}],"transitions":{"FINISHED":"Idle"}}]}]})";
}

// The machines and the one label they all write to.
std::string scene(int machines) {
  std::string s = R"({"objects": [{"name": "Label", "components": [{"type": "Text", "text": ""}]})";
  for (int i = 0; i < machines; ++i) s.append(",\n").append(object(i));
  return s + "]}";
}

std::string contentFolder(const std::string& sceneText) {
  std::string dir = (fs::temp_directory_path() / "kestrane-bench-memory-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  fs::create_directories(dir + "/scenes");
  std::ofstream(dir + "/project.json") << R"({"firstScene": "Main"})";
  std::ofstream(dir + "/scenes/Main.json") << sceneText;
  return dir;
}

// Runs the command as a child process, its output thrown away; its peak resident size in bytes.
long peakBytes(const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    std::exit(2);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s failed (status %d)\n", program.c_str(), args[1].c_str(), status);
    std::exit(2);
  }
  return usage.ru_maxrss * 1024L;  // kilobytes on Linux
}

struct Figure {
  const char* command;
  std::vector<double> perMachine;
};

}  // namespace

int main() {
  // The program sits beside the bench in the build folder.
  const std::string program = (fs::canonical("/proc/self/exe").parent_path() / "kestrane").string();
  bench::Targets targets;
  for (int machines : bench::counts("KESTRANE_BENCH_MACHINES", {100000})) {
    const std::string empty = contentFolder(scene(0));
    const std::string full = contentFolder(scene(machines));
    Figure figures[] = {{"run", {}}, {"check", {}}};
    for (int round = 0; round < kRounds; ++round)
      for (Figure& f : figures) {
        auto args = [&](const std::string& dir) {
          std::vector<std::string> a = {f.command, "--content", dir};
          if (std::string(f.command) == "run") a.insert(a.end(), {"--frames", "5"});
          return a;
        };
        const long base = peakBytes(program, args(empty));
        const long all = peakBytes(program, args(full));
        f.perMachine.push_back(static_cast<double>(all - base) / machines);
      }
    for (Figure& f : figures) {
      std::sort(f.perMachine.begin(), f.perMachine.end());
      const double median = f.perMachine[f.perMachine.size() / 2];
      const std::string what = std::to_string(machines) + " machines, `" + f.command + "` bytes per machine / 1.5 KB";
      targets.check(what, median / kTargetBytes, 1.0);
      std::printf("ratio: %s: %.3f (target <= 1; median %.0f bytes of %d rounds, range %.0f-%.0f)\n", what.c_str(),
                  median / kTargetBytes, median, kRounds, f.perMachine.front(), f.perMachine.back());
    }
    fs::remove_all(empty);
    fs::remove_all(full);
  }
  return targets.exitCode();
}
