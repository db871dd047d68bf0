/*
 * Holds one summary for the process and turns it into text lines, leaving out what did not happen.
 * A stored probe takes precedence over the stored network text, and an unanswered one is waited
 * for here.
 */
#include "game/shell/shell_summary.h"

#include <chrono>
#include <thread>

#include "platform/services/service_loop.h"

namespace kestrane {

ShellSummary& ShellSummary::current() {
  static ShellSummary* s = [] {
    static ShellSummary summary;
    // Assigned in place, so references handed out by current() stay valid after a clear.
    serviceLoop().onClear([] { summary = ShellSummary(); });
    return &summary;
  }();
  return *s;
}

void ShellSummary::lines(std::vector<std::string>& out) {
  const ShellSummary& s = current();
  if (!s.signIn.empty()) out.push_back("sign-in: " + s.signIn);
  if (s.probe) {
    // A check whose component went with its scene still has its answer in the request.
    const bool late = !s.probe->isDone;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!s.probe->isDone && std::chrono::steady_clock::now() < end) {
      // The service loop is pumped by hand while this wait blocks the thread.
      serviceLoop().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // With no answer in time, no network line is added.
    if (s.probe->isDone)
      out.push_back(std::string("network: ") + (s.probe->error.empty() ? "Network Available" : "Network NOT Available") +
                    (late ? " (answered after the last frame)" : ""));
  } else if (!s.network.empty()) {
    out.push_back("network: " + s.network);
  }
  if (s.scoreReports > 0)
    out.push_back("score reports: " + std::to_string(s.scoreReports) + (s.lastReport.empty() ? "" : ", last " + s.lastReport));
}

}  // namespace kestrane
