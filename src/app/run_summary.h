#pragma once
// The few lines `kestrane run` and `kestrane play` print when they end. The game adds its own lines (score, ads
// shown, ...) through a summary hook.
#include <cstdint>
#include <functional>
#include <ostream>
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

// The summary of the engine's state as it stands, with the hooks' lines, one line each.
void printSummary(std::ostream& out, const std::string& stopped);

// Prints the log as it is written: "[FRAME] " first, then "warning: " or "error: " for those
// levels, then the text. Clear it with engine().log.echo = nullptr.
void echoLog(std::ostream& out);

}  // namespace kestrane
