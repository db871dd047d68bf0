// Building a scene of 2,000 objects (every tenth with a machine of three states) from its file:
// the whole build at once, as `check` does, and the longest single share of an asynchronous
// load at the default budget, which is what a loading screen's frame pays.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/register_all.h"
#include "platform/content/content_folder.h"
#include "platform/engine/engine.h"

using namespace kestrane;

namespace {

// Together these give 20 × (100 + 1) = 2,020 objects, the group roots included, and 20 × 100 / 10
// = 200 machines, the two totals main prints.
constexpr int kGroups = 20;
constexpr int kPerGroup = 100;
constexpr int kRuns = 5;

// The number n only goes into the target path of B's SendEvent, which names group G0 whatever
// group the machine sits in: with n = 30 it is G0/O30. So n must be the index of a child that
// carries a machine named M.
std::string machine(int n) {
  return R"({"type": "Fsm", "name": "M", "variables": {"t": {"float": 0}, "n": {"int": 0}}, "start": "A",
    "globalTransitions": {"RESET": "A"},
    "states": [
      {"name": "A", "actions": [{"type": "FloatAdd", "variable": {"var": "t"}, "add": 1, "everyFrame": true},
                                {"type": "Wait", "time": 0.5, "finishEvent": "GO"}], "transitions": {"GO": "B"}},
      {"name": "B", "actions": [{"type": "IntAdd", "variable": {"var": "n"}, "add": 1},
                                {"type": "SendEvent", "eventTarget": {"object": "G0/O)" + std::to_string(n) +
         R"(", "fsm": "M"}, "sendEvent": "RESET"}], "transitions": {"FINISHED": "C"}},
      {"name": "C", "actions": [{"type": "DebugLog", "text": "c", "value": {"var": "n"}}]}]})";
}

std::string sceneText() {
  std::string groups;
  for (int g = 0; g < kGroups; ++g) {
    std::string children;
    for (int i = 0; i < kPerGroup; ++i) {
      std::string comps = R"({"type": "Text", "text": "x", "fontSize": 12, "color": [1, 0, 0, 1]})";
      // Picks children 0, 10, up to 90, ten in each group. The same indices are passed to
      // machine(), so each target path names an object that has a machine.
      if (i % 10 == 0) {
        comps += ',';
        comps += machine(i);
      }
      // The comma goes before each element but the first, since JSON allows none after the last.
      if (i) children += ',';
      children += R"({"name": "O)";
      children += std::to_string(i);
      children += R"(", "tag": "Player",
        "transform": {"position": [1, 2, 0], "rotation": [0, 0, 45]}, "components": [)";
      children += comps;
      children += "]}";
    }
    if (g) groups += ',';
    groups += R"({"name": "G)";
    groups += std::to_string(g);
    groups += R"(", "children": [)";
    groups += children;
    groups += "]}";
  }
  return R"({"format": 1, "name": "Big", "objects": [)" + groups + "]}";
}

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main() {
  registerAllTypes();
  std::string dir = (std::filesystem::temp_directory_path() / "kestrane-bench-scene-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so dir holds the real path from here on.
  if (!mkdtemp(dir.data())) return 1;
  std::filesystem::create_directories(dir + "/scenes");
  std::ofstream(dir + "/project.json") << R"({"firstScene": "Big"})";
  // The temporary stream closes at the end of the statement, so the file is complete before a run
  // reads it.
  std::ofstream(dir + "/scenes/Big.json") << sceneText();

  // The figures are kept differently: parse and shares come from the last run, whole is the
  // fastest run (1e9 gives way to the first), and worstShare is the longest share over all the
  // runs.
  double parse = 0, whole = 1e9, worstShare = 0;
  size_t shares = 0;
  for (int run = 0; run < kRuns; ++run) {
    engine().reset();
    auto t0 = std::chrono::steady_clock::now();
    ContentFolder folder(dir);
    // Done ahead of validate so that reading the file is timed apart from the build.
    folder.startBuild("Big");  // reads and keeps the document
    parse = msSince(t0);

    auto t1 = std::chrono::steady_clock::now();
    folder.validate("Big");
    whole = std::min(whole, msSince(t1));

    engine().scenes.setSource(&folder);
    auto job = folder.beginBuild("Big");
    shares = 0;
    while (!job->built()) {
      auto t2 = std::chrono::steady_clock::now();
      // Each call is one share and is timed alone, because the longest one matters here, not the
      // sum.
      job->advance();
      worstShare = std::max(worstShare, msSince(t2));
      ++shares;
    }
    engine().discardStaged();
    // The folder is local to this run, so the engine must drop its pointer before the iteration
    // ends.
    engine().scenes.setSource(nullptr);
  }
  std::printf("scene of %d objects, %d machines: read %.2f ms, whole build %.2f ms (best of %d)\n",
              kGroups * (kPerGroup + 1), kGroups * kPerGroup / 10, parse, whole, kRuns);
  // The 200 is plain text in the format string, not read from the job, so it does not follow a
  // change of budget.
  std::printf("asynchronous load: %zu shares of 200 steps, longest share %.3f ms\n", shares, worstShare);
  std::filesystem::remove_all(dir);
  return 0;
}
