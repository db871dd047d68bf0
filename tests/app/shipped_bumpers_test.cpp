// The shipped Bumpers level: hits score through another machine and show on the label, bumpers
// switch off and back on with a new look and a knock, and the gems are collected into lists.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

using json = nlohmann::json;

const json* component(const json& dump, const std::string& path, const std::string& type, int nth = 0) {
  for (const json& o : dump["objects"])
    if (o["path"] == path)
      for (const json& c : o["components"])
        if (c["type"] == type && nth-- == 0) return &c;
  return nullptr;
}

TEST(ShippedBumpers, HitsScoreSwitchAndSoundAndGemsAreCounted) {
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Bumpers", "--frames", "900", "--dump", out.path("dump.json"),
                                     "--trace", out.path("trace")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  const json dump = json::parse(readFile(out.path("dump.json")));

  const json* score = component(dump, "Score", "Fsm");
  ASSERT_TRUE(score);
  const int points = (*score)["variables"]["score"];
  EXPECT_GT(points, 0);
  EXPECT_EQ((*component(dump, "Hud/ScoreText", "Text"))["text"], "SCORE " + std::to_string(points));

  int hits = 0, offs = 0, rearms = 0, taken = 0;
  std::ifstream trace(out.path("trace"));
  for (std::string line; std::getline(trace, line);) {
    json e = json::parse(line);
    if (e["to"] == "Hit") ++hits;
    if (e["to"] == "Off") ++offs;
    if (e["to"] == "Rearm") ++rearms;
    if (e["to"] == "Taken") ++taken;
  }
  EXPECT_GE(hits, 3);
  EXPECT_EQ(offs, hits);
  EXPECT_GE(rearms, hits - 5) << "each bumper but one still off comes back on";
  EXPECT_EQ(points, 10 * hits + 25 * taken);

  // A bumper that was hit shows one of its lit looks (or the dim one while off) and has knocked.
  bool knocked = false;
  for (int i = 1; i <= 5; ++i) {
    const std::string bumper = "Bumpers/Bumper" + std::to_string(i);
    const json& look = *component(dump, bumper + "/Look", "SpriteRenderer");
    EXPECT_NE(std::string("bumper_ruby bumper_gold bumper_jade bumper_off").find(look["sprite"].get<std::string>()),
              std::string::npos);
    knocked = knocked || !(*component(dump, bumper, "AudioSource"))["clip"].is_null();
  }
  EXPECT_TRUE(knocked);

  const json& all = *component(dump, "Collector", "ObjectList", 0);
  const json& left = *component(dump, "Collector", "ObjectList", 1);
  ASSERT_EQ(all["values"].size(), 6u);
  EXPECT_EQ(all["values"][0], json::parse(R"({"gameObject": "Pickups/Gem1"})"));
  int active = 0;
  for (const json& o : dump["objects"])
    if (o["path"].get<std::string>().rfind("Pickups/Gem", 0) == 0 && o["active"]) ++active;
  EXPECT_EQ(left["values"].size(), static_cast<size_t>(active));
  EXPECT_EQ((*component(dump, "Hud/GemsText", "Text"))["text"], "GEMS " + std::to_string(active));
}

}  // namespace
}  // namespace kestrane::test
