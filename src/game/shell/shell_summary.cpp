#include "game/shell/shell_summary.h"

#include "platform/services/service_loop.h"

namespace kestrane {

ShellSummary& ShellSummary::current() {
  static ShellSummary* s = [] {
    static ShellSummary summary;
    serviceLoop().onClear([] { summary = ShellSummary(); });
    return &summary;
  }();
  return *s;
}

void ShellSummary::lines(std::vector<std::string>& out) {
  const ShellSummary& s = current();
  if (!s.signIn.empty()) out.push_back("sign-in: " + s.signIn);
  if (!s.network.empty()) out.push_back("network: " + s.network);
  if (s.scoreReports > 0)
    out.push_back("score reports: " + std::to_string(s.scoreReports) + (s.lastReport.empty() ? "" : ", last " + s.lastReport));
}

}  // namespace kestrane
