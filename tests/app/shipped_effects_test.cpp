// The shipped Effects scene: in twenty seconds of play the bumpers wobble on hits, the camera
// shakes on hard bounces, the gate opens and closes through its animator, the gallery steps
// through its effects, the lamp fades out and the ball's hits dent the ground.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

using json = nlohmann::json;

const json* object(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

const json* component(const json& dump, const std::string& path, const std::string& type) {
  const json* o = object(dump, path);
  if (!o) return nullptr;
  for (const json& c : (*o)["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(ShippedEffects, EveryEffectActsInAShortRun) {
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Effects", "--frames", "1200", "--dump", out.path("dump.json"),
                                     "--trace", out.path("trace")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  const json dump = json::parse(readFile(out.path("dump.json")));

  int wobbles = 0, shakes = 0, gateMoves = 0;
  std::ifstream trace(out.path("trace"));
  for (std::string line; std::getline(trace, line);) {
    if (line.find("\"to\":\"Wobble\"") != std::string::npos && line.find("Bumper") != std::string::npos) ++wobbles;
    if (line.find("Ball/Motion") != std::string::npos && line.find("\"to\":\"Shake\"") != std::string::npos) ++shakes;
    if (line.find("Gate/Timer") != std::string::npos && line.find("\"to\":\"Close\"") != std::string::npos) ++gateMoves;
  }
  EXPECT_GE(wobbles, 1);
  EXPECT_GE(shakes, 3);
  EXPECT_GE(gateMoves, 2);

  const json* terrain = component(dump, "Ground", "Terrain2D");
  ASSERT_TRUE(terrain);
  EXPECT_GE(terrain->at("partialBuilds").get<int>(), 1);
  const json* gallery = component(dump, "Gallery", "ParticleManager");
  ASSERT_TRUE(gallery);
  EXPECT_EQ(gallery->at("pLength"), 3);
  EXPECT_EQ(component(dump, "Lamp", "Light")->at("intensity"), 0);
  const json* gate = component(dump, "Gate", "Animator");
  ASSERT_TRUE(gate);
  EXPECT_TRUE(gate->at("parameters").contains("Open"));
}

}  // namespace
}  // namespace kestrane::test
