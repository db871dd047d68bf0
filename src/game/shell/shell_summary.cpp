/*
 * Holds one process-wide record of the run and turns it into text lines. The callbacks of the
 * shell's services fill it as answers arrive, and lines() reads it, waiting first if a network
 * probe is still open.
 */
#include "game/shell/shell_summary.h"

#include <chrono>
#include <thread>

#include "platform/services/service_loop.h"

namespace kestrane {

ShellSummary& ShellSummary::current() {
  static ShellSummary* s = [] {
    static ShellSummary summary;
    // Registered once, on first use; the reset is in place, so references already handed out stay
    // valid.
    serviceLoop().onClear([] { summary = ShellSummary(); });
    return &summary;
  }();
  return *s;
}

void ShellSummary::lines(std::vector<std::string>& out) {
  const ShellSummary& s = current();
  // A line whose answer never came says so rather than going missing.
  if (!s.signIn.empty()) out.push_back("sign-in: " + s.signIn);
  else if (s.signInAsked) out.push_back("sign-in: no answer by the last frame");
  // A probe takes precedence over the stored network text, which is used only when there is none.
  if (s.probe) {
    // A check whose component went with its scene still has its answer in the request.
    const bool late = !s.probe->isDone;
    // The wait blocks the caller for up to 30 s of wall time, running the service loop between
    // short sleeps. A finished probe skips it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!s.probe->isDone && std::chrono::steady_clock::now() < end) {
      serviceLoop().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (s.probe->isDone)
      out.push_back(std::string("network: ") + (s.probe->error.empty() ? "Network Available" : "Network NOT Available") +
                    (late ? " (answered after the last frame)" : ""));
    else
      out.push_back("network: no answer (none within 30 s of the last frame)");
  } else if (!s.network.empty()) {
    out.push_back("network: " + s.network);
  }
  if (s.scoreReportsAsked > 0 || s.scoreReports > 0) {
    // With 3 asked and 2 answered, the line ends in "(1 not answered by the last frame)".
    const int unanswered = s.scoreReportsAsked - s.scoreReports;
    out.push_back("score reports: " + std::to_string(s.scoreReports) + (s.lastReport.empty() ? "" : ", last " + s.lastReport) +
                  (unanswered > 0 ? " (" + std::to_string(unanswered) + " not answered by the last frame)" : ""));
  }
}

}  // namespace kestrane
