// SetField takes a value typed in as well as a variable: written as the field's own kind reads
// it, checked at load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Runs small scenes through the in-process command line and judges SetField by what comes out.
// sceneWith splices a JSON array of actions into a fixed scene, whose machine has one state and a
// variable "label" pointing at UI/Label. The first test reads the dump that a run leaves, and the
// second only checks the content and reads the error text. The last brings a scene of its own with
// two machines, and compares a counter after runs of different lengths.
std::string sceneWith(const std::string& actions) {
  return R"({"format": 1, "objects": [
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "before"}]}]},
    {"name": "Logic", "components": [{"type": "Fsm", "variables": {"label": {"gameObject": "UI/Label"}},
      "states": [{"name": "S", "actions": )" + actions + "}]}]}]}";
}

TEST(SetField, WritesAValueTypedIn) {
  TempContent c;
  c.scene("Main", sceneWith(R"([
      {"type": "SetField", "gameObject": {"var": "label"}, "component": "Text", "field": "text", "value": "Score: 0"},
      {"type": "SetField", "gameObject": {"var": "label"}, "component": "Text", "field": "anchoredPosition", "value": [10, -20]},
      {"type": "SetField", "gameObject": {"var": "label"}, "component": "Text", "field": "alignment", "value": "MiddleCenter"}])"));
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "2", "--dump", c.path("end.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dump = nlohmann::json::parse(readFile(c.path("end.json")));
  for (const auto& o : dump["objects"])
    if (o["path"] == "UI/Label") {
      // Read by position: Text is the one component the scene gives the label.
      EXPECT_EQ(o["components"][0]["text"], "Score: 0");
      EXPECT_EQ(o["components"][0]["anchoredPosition"], nlohmann::json::parse("[10, -20]"));
      EXPECT_EQ(o["components"][0]["alignment"], "MiddleCenter");
    }
}

TEST(SetField, AValueOfAnotherKindOrAGetFieldConstantIsALoadError) {
  struct Case {
    // The message is searched for as a part of the error output, so "expected one of UpperLeft"
    // pins only the start of the list of names. Each array holds a single action, hence
    // actions[0].
    std::string actions, message;
  } cases[] = {
      {R"([{"type": "SetField", "gameObject": {"var": "label"}, "component": "Text", "field": "fontSize", "value": "big"}])",
       "actions[0].value: expected an integer"},
      {R"([{"type": "SetField", "gameObject": {"var": "label"}, "component": "Text", "field": "alignment", "value": "Middle"}])",
       "actions[0].value: expected one of UpperLeft"},
      {R"([{"type": "GetField", "gameObject": {"var": "label"}, "component": "Text", "field": "text", "value": "x"}])",
       "actions[0].value: expected {\"var\": NAME} or {\"global\": NAME}: GetField stores into a variable"},
  };
  for (const Case& k : cases) {
    TempContent c;
    c.scene("Main", sceneWith(k.actions));
    CommandResult r = kestraneCommand({"check", "--content", c.dir()});
    EXPECT_EQ(r.status, 2) << k.actions;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
  }
}

// A machine switched off by name stops running its actions, and runs them again when switched on,
// as it does when an action switches it.
TEST(SetField, AMachineSwitchedByNameStopsAndGoesOn) {
  // Counter adds 1 in each frame while its machine is enabled. Logic waits 0.1 s, switches it off
  // with a typed-in false, waits 0.5 s and switches it on from the variable "on", so both ways of
  // giving a value are used on the same field.
  TempContent c;
  c.scene("Main", R"({"format": 1, "objects": [
    {"name": "Counter", "components": [{"type": "Fsm", "variables": {"n": {"int": 0}},
      "states": [{"name": "S", "actions": [{"type": "IntAdd", "variable": {"var": "n"}, "add": 1, "everyFrame": true}]}]}]},
    {"name": "Logic", "components": [{"type": "Fsm", "variables": {"counter": {"gameObject": "Counter"}, "on": {"bool": true}},
      "states": [
        {"name": "Run", "actions": [{"type": "Wait", "time": 0.1, "finishEvent": "OFF"}], "transitions": {"OFF": "Off"}},
        {"name": "Off", "actions": [
          {"type": "SetField", "gameObject": {"var": "counter"}, "component": "Fsm", "field": "enabled", "value": false},
          {"type": "Wait", "time": 0.5, "finishEvent": "ON"}], "transitions": {"ON": "On"}},
        {"name": "On", "actions": [
          {"type": "SetField", "gameObject": {"var": "counter"}, "component": "Fsm", "field": "enabled", "value": {"var": "on"}}]}]}]}]})");
  // Each call plays the scene again from the start, so the counts are readings of one timeline at
  // different lengths. Counter must stay first in the scene, as it is read as objects[0].
  auto countAfter = [&](int frames) {
    CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", std::to_string(frames), "--dump", c.path("end.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(c.path("end.json")))["objects"][0]["components"][0]["variables"]["n"].get<int>();
  };
  const int off = countAfter(20);  // switched off at 0.1 s, about frame 7
  EXPECT_GT(off, 3);
  EXPECT_LT(off, 12);
  // At 60 frames a second, 20 frames end at 0.33 s and 30 at 0.5 s, both within the pause, so the
  // counts must be equal and not just close.
  EXPECT_EQ(countAfter(30), off);           // still off at 0.5 s
  // Counting resumes near frame 36, which leaves about 24 frames, well over the margin of 10.
  EXPECT_GT(countAfter(60), off + 10);      // on again from 0.6 s
}

}  // namespace
}  // namespace kestrane::test
