// The actions designers reach for, through the example that docs/first-level.md walks through:
// the pointer's pixels turned into world units for a cursor and an aim line, a vector3 handed to
// a 2D body as a vector2, a ball's world point turned into a UI label's place, and a title and a
// badge chosen by the language string.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

using json = nlohmann::json;

const std::string kExample = std::string(KESTRANE_TEST_SCENES) + "/../../docs/examples/designer-actions";

// The end of a 30-frame run of the example, with the pointer held at (378, 576) pixels and the
// language variables of both machines set to `lang`.
json runExample(const std::string& lang) {
  TempContent c;
  c.write("project.json", readFile(kExample + "/project.json"));
  std::string scene = readFile(kExample + "/scenes/Aim.json");
  const std::string from = R"("lang": {"string": "ru"})", to = R"("lang": {"string": ")" + lang + R"("})";
  for (size_t at = 0; (at = scene.find(from, at)) != std::string::npos; at += to.size()) scene.replace(at, from.size(), to);
  c.write("scenes/Aim.json", scene);
  c.write("pointer.jsonl", "{\"frame\": 1, \"pointer\": [378, 576]}\n");
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "30", "--input", c.path("pointer.jsonl"),
                                     "--dump", c.path("end.json")});
  EXPECT_EQ(r.status, 0) << r.err;
  return json::parse(readFile(c.path("end.json")));
}

const json& objectAt(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return o;
  static const json none;
  ADD_FAILURE() << "no object " << path;
  return none;
}

const json& componentOf(const json& o, const std::string& type) {
  for (const json& c : o["components"])
    if (c["type"] == type) return c;
  static const json none;
  ADD_FAILURE() << "no " << type;
  return none;
}

void expectNear(const json& v, std::vector<float> want) {
  ASSERT_EQ(v.size(), want.size()) << v;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(v[i].get<float>(), want[i], 1e-3f) << v;
}

TEST(DesignerActions, PointsConvertBetweenPixelsWorldUnitsAndVectorKinds) {
  const json end = runExample("ru");
  // 540 x 960 pixels show 10 units from bottom to top: 96 pixels a unit, the centre at (270, 480).
  expectNear(objectAt(end, "Cursor")["position"], {1.125f, 1, 0});
  // The vector3 became the body's vector2 velocity, which has moved the ball for 30 frames.
  expectNear(componentOf(objectAt(end, "Ball"), "Rigidbody2D")["velocity"], {0.5f, 1});
  const json& ball = objectAt(end, "Ball")["position"];
  expectNear(ball, {0.25f, -1.5f, 0});
  // The aim line runs from the ball to the cursor.
  const json& line = componentOf(objectAt(end, "Aim"), "LineRenderer")["positions"];
  ASSERT_EQ(line.size(), 2u);
  expectNear(line[0], {0.25f, -1.5f, 0});
  expectNear(line[1], {1.125f, 1, 0});
  // The label sits on the ball: pixels from the screen's centre.
  expectNear(componentOf(objectAt(end, "UI/BallLabel"), "Text")["anchoredPosition"], {0.25f * 96, -1.5f * 96});
}

TEST(DesignerActions, TheLanguageStringPicksTheTitleAndTheBadge) {
  struct Case {
    std::string lang, title;
    bool badge;
  } cases[] = {
      {"ru", "Целься указателем", true},
      {"RU", "Aim with the pointer", true},  // the switch compares exactly, the badge ignoring case
      {"en", "Aim with the pointer", false},
      {"xx", "Aim with the pointer", false},  // no case matches: noMatchEvent
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lang);
    const json end = runExample(k.lang);
    EXPECT_EQ(componentOf(objectAt(end, "UI/Title"), "Text")["text"], k.title);
    EXPECT_EQ(objectAt(end, "UI/Badge")["active"], k.badge);
  }
}

TEST(DesignerActions, ASwitchNeedsAnEventForEveryCase) {
  TempContent c;
  c.scene("Main", R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Fsm", "name": "M", "states": [
      {"name": "S", "actions": [{"type": "StringSwitch", "compareTo": ["a", "b"], "sendEvent": ["A"]}]}]}]}]})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("actions[0].sendEvent: expected one event for each of the 2 cases of compareTo (there are 1)"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kestrane::test
