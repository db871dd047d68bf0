#pragma once
// The few lines `kestrane run` prints when it ends. The game adds its own lines (score, ads
// shown, ...) through a summary hook.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrane {

struct RunSummary {
  int64_t frames = 0;
  double time = 0;
  std::string scene;
  std::string stopped;  // why the run ended: "frames", "quit", "time limit"
};

// The engine's lines, then `extra` in its order.
std::vector<std::string> summaryLines(const RunSummary& s, const std::vector<std::string>& extra);

// A hook appends lines about the end state; hooks run in the order they were added.
using SummaryHook = std::function<void(std::vector<std::string>& lines)>;
void addSummaryHook(SummaryHook hook);
std::vector<std::string> summaryHookLines();

}  // namespace kestrane
