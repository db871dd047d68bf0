#include "app/run_summary.h"

#include <cstdio>

namespace kestrane {

static std::vector<SummaryHook>& hooks() {
  static std::vector<SummaryHook> h;
  return h;
}

std::vector<std::string> summaryLines(const RunSummary& s, const std::vector<std::string>& extra) {
  char time[64];
  std::snprintf(time, sizeof time, "time: %.3f s", s.time);
  std::vector<std::string> lines{"frames: " + std::to_string(s.frames), time, "scene: " + s.scene};
  if (!s.stopped.empty()) lines.push_back("stopped: " + s.stopped);
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

void addSummaryHook(SummaryHook hook) { hooks().push_back(std::move(hook)); }

std::vector<std::string> summaryHookLines() {
  std::vector<std::string> lines;
  for (const SummaryHook& h : hooks()) h(lines);
  return lines;
}

}  // namespace kestrane
