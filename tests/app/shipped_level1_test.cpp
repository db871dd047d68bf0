// The shipped Level1: its balls bounce off the walls with the game's bounce vectors, the first
// ball pushes the second, and the zone's trigger events reach the referee through its proxy;
// the run's summary counts them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

int summaryCount(const std::string& out, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("\n" + label + ": ([0-9]+)\n"))) return -1;
  return std::stoi(m[1]);
}

TEST(ShippedLevel1, BallsBounceOneBallPushesTheOtherAndTheZoneFires) {
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Level1", "--frames", "300", "--trace", out.path("trace")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  EXPECT_GE(summaryCount(r.out, "bounces"), 5) << r.out;
  EXPECT_GE(summaryCount(r.out, "trigger events"), 4) << r.out;

  std::ifstream trace(out.path("trace"));
  int strikes = 0, pushes = 0, entries = 0;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("\"STRIKE\"") != std::string::npos) ++strikes;
    if (line.find("\"PUSHED\"") != std::string::npos && line.find("Ball2/Motion") != std::string::npos) ++pushes;
    if (line.find("\"ENTERED\"") != std::string::npos) ++entries;
  }
  EXPECT_GE(strikes, 1);
  EXPECT_EQ(pushes, strikes);
  EXPECT_GE(entries, 2);
}

}  // namespace
}  // namespace kestrane::test
