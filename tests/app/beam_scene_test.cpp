// The beam in whole scenes: the shipped Beam level, and a level whose beam callback destroys the
// object the beam has just hit (clean under the sanitizers).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "app/kestrane_in_process.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Gives -1 when the line is absent, which no real count can equal, so a missing line fails the
// comparisons for a minimum or an exact number.
int summaryCount(const std::string& out, const std::string& label) {
  std::smatch m;
  // The line breaks on both sides make the label match a whole line, so "hits" would not match
  // inside "beam hits". The label goes into the pattern as it is, so it must be free of characters
  // special to a regular expression.
  if (!std::regex_search(out, m, std::regex("\n" + label + ": ([0-9]+)\n"))) return -1;
  return std::stoi(m[1]);
}

TEST(ShippedBeam, TheBeamLightsTargetsAndTheSummaryCountsThem) {
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Beam", "--frames", "300", "--trace", out.path("trace")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  const int hits = summaryCount(r.out, "beam hits"), lit = summaryCount(r.out, "targets lit");
  EXPECT_GE(hits, 3) << r.out;
  EXPECT_GE(lit, 1) << r.out;
  // The upper limit shows that a target lit again is not counted twice.
  EXPECT_LE(lit, 5) << "five targets";
  std::ifstream trace(out.path("trace"));
  int darkened = 0, near = 0;
  for (std::string line; std::getline(trace, line);) {
    // Adds 1 for each trace line with the event, however often the line holds it.
    darkened += line.find("\"DARK\"") != std::string::npos;
    near += line.find("\"NEAR\"") != std::string::npos;
  }
  EXPECT_GE(darkened, 1) << "a target lets go when the beam sweeps on";
  EXPECT_GE(near, 1) << "the ball's look-ahead sweep meets a wall";
}

TEST(BeamScene, ACallbackThatDestroysTheHitObjectLeavesTheBeamRunning) {
  CommandResult r = kestraneCommand({"run", "Destroy", "--content", scenePath("beam"), "--frames", "20"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Exactly 1: the struck object is gone, so the frames that follow must not count it again.
  EXPECT_EQ(summaryCount(r.out, "struck"), 1) << r.out;
}

TEST(BeamScene, CheckWarnsOfATaggedColliderTheBeamCannotTell) {
  TempContent c;
  c.scene("Main", R"({"format": 1, "objects": [
      {"name": "Beam", "components": [{"type": "LineRenderer"}, {"type": "_2D_Reflection", "reflection_layers": ["Default"]}]},
      {"name": "Mute", "tag": "Player", "components": [{"type": "BoxCollider2D"}]},
      {"name": "Heard", "tag": "Player", "components": [{"type": "BoxCollider2D"}, {"type": "_2D_Active_Object"}]},
      {"name": "Look", "tag": "Player"}]})",
          R"({"firstScene": "Main"})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("warning: " + c.path("scenes/Main.json") + ": objects[1]: tagged \"Player\", which a beam "
                       "tells, but has no _2D_Active_Object"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("objects[2]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("objects[3]"), std::string::npos) << "no collider: the beam cannot meet it";
}

}  // namespace
}  // namespace kestrane::test
