// An animator controller written as content: parameters, states playing clips, transitions on
// conditions and exit times, triggers kept until used, and the dump of state and parameters.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "platform/animation/animator.h"
#include "platform/content/content_folder.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// A door whose two wings slide apart on "Open" and back on "Close".
const char* kDoorScene = R"({"objects": [{"name": "Door", "components": [{"type": "Animator", "controller": {
  "parameters": {"Open": "trigger", "Close": "trigger", "Locked": {"bool": false}, "Hits": {"int": 0}},
  "start": "Closed",
  "states": [
    {"name": "Closed", "clip": {"curves": [{"path": "Wing", "property": "position.x", "keys": [[0, 0]]}]},
     "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open"}, {"parameter": "Locked", "mode": "IfNot"}]},
                     {"to": "Hit", "conditions": [{"parameter": "Hits", "mode": "Greater", "threshold": 2}]}]},
    {"name": "Opening", "clip": {"length": 0.5, "curves": [
        {"path": "Wing", "property": "position.x", "keys": [[0, 0, 4, 4], [0.5, 2, 4, 4]]},
        {"path": "Wing/Light", "property": "active", "keys": [[0, false], [0.25, true]]}]},
     "transitions": [{"to": "Open", "exitTime": 1}]},
    {"name": "Open", "clip": {"curves": [{"path": "Wing", "property": "position.x", "keys": [[0, 2]]}]},
     "transitions": [{"to": "Closed", "conditions": [{"parameter": "Close"}]}]},
    {"name": "Hit", "clip": {"length": 1, "loop": true, "curves": [
        {"property": "color.g", "keys": [[0, 1], [1, 0]]}]},
     "transitions": []}
  ]}},
  {"type": "SpriteRenderer", "sprite": "square"}],
 "children": [{"name": "Wing", "children": [{"name": "Light", "active": false}]}]}]})";

// Loads a scene from a temporary content folder as the engine would, and gives the tests its
// animator and the object that the clips move.
class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Scene files name component types by strings such as "Animator", so the types are registered
    // before a scene is read.
    registerAllTypes();
  }
  void TearDown() override {
    // The engine holds a plain pointer to the folder, which is destroyed with the fixture after
    // TearDown(), so the engine has to let go of it first.
    engine().scenes.setSource(nullptr);
    EngineTest::TearDown();
  }
  // The source is set before LoadScene(), and one frame runs before the objects are looked up. A
  // failed ASSERT leaves only this helper, not the test, so door and wing are then still null.
  // wing is also null for a scene without a "Door/Wing".
  void load(const std::string& scene) {
    content.scene("Doors", scene);
    folder = std::make_unique<ContentFolder>(content.dir());
    engine().scenes.setSource(folder.get());
    ASSERT_TRUE(engine().scenes.LoadScene("Doors"));
    frames(1);
    door = engine().find("Door")->GetComponent<Animator>();
    wing = engine().find("Door/Wing");
  }
  // Checks a scene through a folder of its own, without loading it into the engine. A scene that
  // is accepted gives an empty string, in which the callers' searches for message text then fail.
  std::string loadError(const std::string& scene) {
    content.scene("Doors", scene);
    try {
      ContentFolder(content.dir()).validate("Doors");
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  TempContent content;
  std::unique_ptr<ContentFolder> folder;
  Animator* door = nullptr;
  GameObject* wing = nullptr;
};

TEST_F(AnimatorTest, ATriggerStartsAClipThatPlaysToItsEndAndMovesOnByExitTime) {
  load(kDoorScene);
  ASSERT_TRUE(door && wing);
  EXPECT_EQ(door->stateName(), "Closed");
  door->SetTrigger("Open");
  // One frame is enough: both conditions of the first transition hold, as "Open" is set and
  // "Locked" is false.
  frames(1);
  EXPECT_EQ(door->stateName(), "Opening");
  EXPECT_FALSE(door->GetBool("Open"));  // used up by the transition
  EXPECT_FALSE(engine().find("Door/Wing/Light")->activeSelf());
  // 20 frames of 1/60 s reach 0.33 s of the 0.5 s clip. The curve's slope of 4 at both ends equals
  // 2 / 0.5, a straight line, so x is about 1.33, and the light's key at 0.25 s has passed.
  frames(20);  // a third of a second: halfway and more
  EXPECT_GT(wing->transform().localPosition().x, 1);
  EXPECT_TRUE(engine().find("Door/Wing/Light")->activeSelf());
  // 35 frames in all are 0.58 s, past the clip's end, which exit time 1 stands for. The next
  // state's only key then holds x at exactly 2.
  frames(15);
  EXPECT_EQ(door->stateName(), "Open");
  EXPECT_FLOAT_EQ(wing->transform().localPosition().x, 2);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionTakesIt) {
  load(kDoorScene);
  door->SetBool("Locked", true);
  door->SetTrigger("Open");
  // "Locked" is tested with IfNot, so it blocks the transition in each of these frames, and a
  // transition that is not taken must not use the trigger up.
  frames(10);
  EXPECT_EQ(door->stateName(), "Closed");
  EXPECT_TRUE(door->GetBool("Open"));
  door->SetBool("Locked", false);
  frames(1);
  EXPECT_EQ(door->stateName(), "Opening");
  door->SetTrigger("Close");  // not tested by Opening: waits for Open
  // 40 frames are 0.67 s: the 0.5 s clip ends, "Open" is entered by exit time, and the waiting
  // "Close" leads on to "Closed" without being set again.
  frames(40);
  EXPECT_EQ(door->stateName(), "Closed");
}

TEST_F(AnimatorTest, NumbersConditionsPlayAndTheDump) {
  load(kDoorScene);
  // "Greater" is strict: with a threshold of 2, the value 2 does not pass and 3 does.
  door->SetInteger("Hits", 2);
  frames(1);
  EXPECT_EQ(door->stateName(), "Closed");
  door->SetInteger("Hits", 3);
  frames(1);
  EXPECT_EQ(door->stateName(), "Hit");
  frames(30);  // a looping fade of green on the animator's own sprite
  const float green = engine().find("Door")->GetComponent<SpriteRenderer>()->color.g;
  // Half of the one-second fade from 1 to 0 has run, so green is near 0.5. The wide bounds leave
  // room for the shape of the curve between its keys.
  EXPECT_LT(green, 0.75f);
  EXPECT_GT(green, 0.25f);
  // "Hit" has no transitions, so Play() is the only way out of it. "Hits" is still 3, but only
  // "Closed" tests it.
  door->Play("Open");
  frames(1);
  EXPECT_EQ(door->stateName(), "Open");
  json dumped = Animator::Type().dump(door);
  EXPECT_EQ(dumped["state"], "Open");
  EXPECT_EQ(dumped["parameters"]["Hits"], 3);
  EXPECT_EQ(dumped["parameters"]["Open"], false);
  door->SetFloat("Hits", 1);  // of another kind: warned, nothing changes
  door->Play("Nowhere");
  // Neither refused call has an effect: the integer keeps its value and the state stays.
  EXPECT_EQ(door->GetInteger("Hits"), 3);
  EXPECT_EQ(door->stateName(), "Open");
  EXPECT_TRUE(engine().log.contains("Animator: no state \"Nowhere\" on: Door"));
}

// Colour keys drive a sprite's own colour where the object has one, even behind another
// renderer, and a plain renderer's material colour otherwise; sprite keys drive the sprite.
TEST_F(AnimatorTest, ColourKeysDriveTheSpritesOwnColourElseTheMaterialsAndSpriteKeysTheSprite) {
  // The controller names no start state, and its one state plays. Each curve has a single key, so
  // the values are constant and can be compared after the one frame that load() runs. "Lamp" lists
  // its line renderer first, so taking the first renderer found would colour the wrong one.
  load(R"({"objects": [{"name": "Door", "components": [{"type": "Animator", "controller": {
    "states": [{"name": "Tint", "clip": {"curves": [
      {"path": "Rope", "property": "color.r", "keys": [[0, 0.25]]},
      {"path": "Lamp", "property": "color.r", "keys": [[0, 0.25]]},
      {"path": "Lamp", "property": "sprite", "keys": [[0, "circle"]]}]}}]}}],
   "children": [{"name": "Rope", "components": [{"type": "LineRenderer"}]},
                {"name": "Lamp", "components": [{"type": "LineRenderer"}, {"type": "SpriteRenderer", "sprite": "square"}]}]}]})");
  GameObject* rope = engine().find("Door/Rope");
  GameObject* lamp = engine().find("Door/Lamp");
  EXPECT_EQ(rope->GetComponent<LineRenderer>()->material.color.r, 0.25f);
  EXPECT_EQ(lamp->GetComponent<SpriteRenderer>()->color.r, 0.25f);
  EXPECT_EQ(lamp->GetComponent<LineRenderer>()->material.color.r, 1.0f) << "the sprite's own colour is the one driven";
  EXPECT_EQ(lamp->GetComponent<SpriteRenderer>()->material.color.r, 1.0f);
  EXPECT_EQ(lamp->GetComponent<SpriteRenderer>()->sprite.name, "circle");
}

// Sets the trigger in its frame hook and notes the state its after-frame hook sees.
class Opener : public Component {
 public:
  // Not owned, and used without a check in both hooks, so the test sets it before the first frame.
  Animator* door = nullptr;
  std::string seen;
  void Update() override { door->SetTrigger("Open"); }
  void LateUpdate() override { seen = door->stateName(); }
  // Returns the base type's information: this component is added by code and never named in a
  // scene file.
  static const TypeInfo& Type() { return Component::Type(); }
  const TypeInfo& type() const override { return Type(); }
};

TEST_F(AnimatorTest, ItRunsAfterTheFrameHooksAndBeforeTheAfterFrameHooks) {
  load(kDoorScene);
  auto* opener = engine().find("Door")->AddComponent<Opener>();
  opener->door = door;
  frames(1);
  // Were the animator to run before Update() or after LateUpdate(), the hook would still see
  // "Closed" in this single frame. The opener is added after the animator on the same object, so
  // the order of components does not explain the result.
  EXPECT_EQ(opener->seen, "Opening");
}

TEST_F(AnimatorTest, BadControllersAreRejectedWithTheirPlace) {
  struct Case {
    const char* controller;
    const char* expected;
  } cases[] = {
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "conditions, an exit time or both"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})", "a state of the controller"},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "size", "keys": [[0, 1]]}]}}]})", "a property"},
      {R"({"parameters": {"Go": "trigger"}, "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Go", "mode": "Greater"}]}]}]})", "If"},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "sprite", "keys": [[0, "nothing-here"]]}]}}]})", "no sprite"},
  };
  for (const Case& c : cases) {
    // Puts the controller into the smallest scene that can hold it, so each case has just one
    // thing wrong, such as a transition with neither conditions nor exit time, or a trigger tested
    // with a number mode.
    const std::string scene = std::string(R"({"objects": [{"name": "Door", "components": [{"type": "Animator", "controller": )") +
                              c.controller + "}]}]}";
    const std::string error = loadError(scene);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message has to say where the mistake is as well as what it is.
    EXPECT_NE(error.find("controller"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace kestrane::test
