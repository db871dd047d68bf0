// The shipped Crates level: crates land on the floor and knock into the layered wall, targets
// and each other, the fountain's particles hit the targets, and the run's summary counts each
// kind of hit; the same seed gives the same counts. As a bonus stage it shows its title, the
// score its crates make and the time left, lets a tap drop a crate back in, and ends with its
// result and a way back to the menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

int summaryCount(const std::string& out, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("\n" + label + ": ([0-9]+)\n"))) return -1;
  return std::stoi(m[1]);
}

TEST(ShippedCrates, EveryKindOfHitIsCountedAndTheCountsAgree) {
  CommandResult r = kestraneCommand({"run", "Crates", "--frames", "300", "--seed", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  const int floor = summaryCount(r.out, "floor hits"), layer = summaryCount(r.out, "layer hits");
  const int either = summaryCount(r.out, "tag or layer hits"), both = summaryCount(r.out, "tag and layer hits");
  const int particles = summaryCount(r.out, "particle hits");
  EXPECT_GE(floor, 6) << r.out;  // six crates come down, some more than once
  EXPECT_GT(layer, 0) << r.out;
  EXPECT_GT(both, 0) << r.out;
  EXPECT_GT(particles, 0) << r.out;
  // Every hit on the bumper layer counts for "tag or layer" too; "tag and layer" is a part of it.
  EXPECT_GE(either, layer) << r.out;
  EXPECT_LE(both, layer) << r.out;

  CommandResult again = kestraneCommand({"run", "Crates", "--frames", "300", "--seed", "3"});
  EXPECT_EQ(again.out, r.out);
}

using json = nlohmann::json;

const json* component(const json& dump, const std::string& path, const std::string& type) {
  for (const json& o : dump["objects"])
    if (o["path"] == path)
      for (const json& c : o["components"])
        if (c["type"] == type) return &c;
  return nullptr;
}

const json* object(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST(ShippedCrates, TheBonusStageScoresItsHitsAndEndsWithItsResult) {
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Crates", "--frames", "1320", "--seed", "3", "--dump", out.path("end.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  const int score = summaryCount(r.out, "score");
  EXPECT_GT(score, 0) << r.out;
  const json dump = json::parse(readFile(out.path("end.json")));
  auto text = [&](const std::string& path) {
    const json* t = component(dump, path, "Text");
    return t ? (*t)["text"].get<std::string>() : "(none)";
  };
  EXPECT_EQ(text("Hud/Title"), "BONUS STAGE");
  EXPECT_EQ(text("Hud/Time"), "Time: 0");
  EXPECT_EQ(text("Hud/Result/Line"), "Bonus complete!");
  EXPECT_EQ(text("Hud/Result/Total"), "Score: " + std::to_string(score));  // what the summary counts
  ASSERT_NE(object(dump, "Hud/Result"), nullptr);
  EXPECT_TRUE((*object(dump, "Hud/Result"))["active"].get<bool>());
  const json* music = component(dump, "Music", "AudioSource");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE((*music)["isPlaying"].get<bool>());
  EXPECT_TRUE((*music)["loop"].get<bool>());
  // Every crate made a sound of its hits.
  for (int i = 1; i <= 6; ++i) {
    const json* source = component(dump, "Crate" + std::to_string(i), "AudioSource");
    ASSERT_NE(source, nullptr) << i;
    EXPECT_FALSE((*source)["clip"].is_null()) << i;
  }
}

TEST(ShippedCrates, EachTapDropsTheNextCrateBackIn) {
  TempContent out;
  out.write("taps.input",
            "{\"frame\": 200, \"pointer\": [270, 480], \"press\": 0}\n{\"frame\": 201, \"release\": 0}\n"
            "{\"frame\": 210, \"pointer\": [270, 480], \"press\": 0}\n{\"frame\": 211, \"release\": 0}\n");
  auto height = [&](const std::string& dumpFile, const std::string& crate) {
    const json dump = json::parse(readFile(out.path(dumpFile)));
    const json* o = object(dump, crate);
    return o ? (*o)["position"][1].get<float>() : -100.0f;
  };
  ASSERT_EQ(kestraneCommand({"run", "Crates", "--frames", "212", "--seed", "3", "--dump", out.path("still.json")}).status, 0);
  CommandResult r = kestraneCommand(
      {"run", "Crates", "--frames", "212", "--seed", "3", "--input", out.path("taps.input"), "--dump", out.path("tapped.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* crate : {"Crate1", "Crate2"}) {
    EXPECT_LT(height("still.json", crate), 3) << crate;   // come to rest on something ...
    EXPECT_GT(height("tapped.json", crate), 5) << crate;  // ... or dropped in again from the top
  }
  EXPECT_EQ(height("tapped.json", "Crate3"), height("still.json", "Crate3"));  // two taps, two crates
}

}  // namespace
}  // namespace kestrane::test
