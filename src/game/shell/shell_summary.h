#pragma once
// What the app shell did during a run, for the run's summary: the sign-in's outcome, the
// latest network check and the score reports. Kept apart from the components, which may be
// gone with their scene by the time the run ends.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/web_request.h"

namespace kestrane {

struct ShellSummary {
  bool signInAsked = false;
  std::string signIn;   // the sign-in's status text, once it has answered
  std::string network;  // the latest check's log line
  // The latest probe. A headless run passes game seconds in a few milliseconds of wall time,
  // so the network may not have answered by the last frame: the summary then waits for the
  // answer (within the request's own time limit) and tells it as such.
  std::shared_ptr<WebRequest> probe;
  int scoreReportsAsked = 0;
  int scoreReports = 0;  // answered
  std::string lastReport;  // "37 to <leaderboard>: <status text>"

  static ShellSummary& current();
  // Appends the lines of what happened ("sign-in: ...", "network: ...", "score reports: ...").
  static void lines(std::vector<std::string>& out);
};

}  // namespace kestrane
