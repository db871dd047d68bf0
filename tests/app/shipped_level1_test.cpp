// The shipped Lab: its balls bounce off the walls with the game's bounce vectors, the first
// ball pushes the second, and the zone's trigger events reach the referee through its proxy;
// a turning beam lights the crystals it reaches, and the ball's look-ahead sweep marks what lies
// ahead; the run's summary counts them.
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

TEST(ShippedLab, BallsBounceOneBallPushesTheOtherAndTheZoneFires) {
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Lab", "--frames", "300", "--trace", out.path("trace")});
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

// Two seconds of the Lab: the turning beam and the look-ahead sweep.
TEST(ShippedLab, TheBeamCountsItsHitsAndTheTargetsLit) {
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Lab", "--frames", "120", "--trace", out.path("trace")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nscene: Lab\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  const int hits = summaryCount(r.out, "beam hits"), lit = summaryCount(r.out, "targets lit");
  EXPECT_GE(hits, 3) << r.out;
  EXPECT_GE(lit, 1) << r.out;
  EXPECT_LE(lit, 4) << "four crystals";

  std::ifstream trace(out.path("trace"));
  int litEvents = 0, darkEvents = 0, near = 0, clear = 0;
  for (std::string line; std::getline(trace, line);) {
    litEvents += line.find("\"LIT\"") != std::string::npos;
    darkEvents += line.find("\"DARK\"") != std::string::npos;
    near += line.find("\"NEAR\"") != std::string::npos && line.find("Ball/Sense") != std::string::npos;
    clear += line.find("\"CLEAR\"") != std::string::npos && line.find("Ball/Sense") != std::string::npos;
  }
  EXPECT_EQ(litEvents, hits) << "every lighting is counted once";
  EXPECT_EQ(litEvents - darkEvents, lit) << "a crystal the beam lets go of goes dark";
  EXPECT_GE(darkEvents, 1);
  EXPECT_GE(near, 1) << "the look-ahead sweep meets something";
  EXPECT_GE(clear, 1) << "and loses it again";
}

}  // namespace
}  // namespace kestrane::test
