/*
 * Builds the closing lines of a run from the engine's state and sends log entries to a stream as
 * they arrive. printSummary() copies the frame count, time and scene into a RunSummary, gathers
 * the hooks' lines and has summaryLines() put them last. Hooks must be added before that call to
 * appear in it.
 */
#include "app/run_summary.h"

#include <cstdio>

#include "platform/engine/engine.h"

namespace kestrane {

// Created on first use, so a hook can be added even while other files' static objects are still
// being initialised.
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

void printSummary(std::ostream& out, const std::string& stopped) {
  const Engine& e = engine();
  RunSummary s;
  s.frames = e.time.frameCount;
  s.time = e.time.time;
  s.scene = e.scenes.activeScene();
  s.stopped = stopped;
  for (const std::string& line : summaryLines(s, summaryHookLines())) out << line << '\n';
}

void echoLog(std::ostream& out) {
  // The callback holds `out` by reference, so the stream must outlive it or the echo must be
  // cleared first.
  engine().log.echo = [&out](const LogEntry& e) {
    out << '[' << e.frame << "] ";
    if (e.level != LogLevel::Info) out << logLevelName(e.level) << ": ";
    out << e.text << '\n' << std::flush;  // seen as it happens, also through a pipe or a file
  };
}

}  // namespace kestrane
