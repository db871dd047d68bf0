#pragma once
// What the app shell did during a run, for the run's summary: the sign-in's outcome, the
// latest network check and the score reports. Kept apart from the components, which may be
// gone with their scene by the time the run ends.
#include <string>
#include <vector>

namespace kestrane {

struct ShellSummary {
  std::string signIn;   // the sign-in's status text, once it has answered
  std::string network;  // the latest check's log line
  int scoreReports = 0;
  std::string lastReport;  // "37 to <leaderboard>: <status text>"

  static ShellSummary& current();
  // Appends the lines of what happened ("sign-in: ...", "network: ...", "score reports: ...").
  static void lines(std::vector<std::string>& out);
};

}  // namespace kestrane
