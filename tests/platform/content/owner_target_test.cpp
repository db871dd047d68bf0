// Owner targets name the machine's own object or the object a game-object variable holds, of
// the machine or among the globals.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "platform/content/content_folder.h"
#include "platform/fsm/fsm.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

class OwnerTargets : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAllTypes();
  }
  void TearDown() override {
    // The folder is a local of the test body and is gone by now, so the engine's pointer to it is
    // cleared before the base class tears down.
    engine().scenes.setSource(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(OwnerTargets, AGlobalGameObjectVariableNamesTheObject) {
  TempContent c;
  // The global starts at null, so the position read later can only come from the object that the
  // first action stores.
  c.write("project.json", R"({"firstScene": "Main", "globals": {"ball": {"gameObject": null}}})");
  c.write("scenes/Main.json", R"({"objects": [
      {"name": "B", "transform": {"position": [3, 4, 0]}},
      {"name": "M", "components": [{"type": "Fsm", "name": "Logic",
        "variables": {"own": {"vector3": [0, 0, 0]}, "seen": {"vector3": [0, 0, 0]}},
        "states": [{"name": "Go", "actions": [
          {"type": "SetGameObject", "variable": {"global": "ball"}, "gameObject": "B"},
          {"type": "GetPosition", "gameObject": {"global": "ball"}, "vector": {"var": "seen"}},
          {"type": "GetPosition", "gameObject": "owner", "vector": {"var": "own"}}]}]}]}]})");
  ContentFolder folder(c.dir());
  // The project comes first, because it creates the global "ball" that the scene's actions refer
  // to.
  applyProject(folder.project());
  engine().scenes.setSource(&folder);
  ASSERT_TRUE(engine().scenes.LoadScene("Main"));
  // One frame runs the three actions in order, so "ball" already holds B when the first
  // GetPosition reads it.
  frames(1);
  Fsm* m = engine().find("M")->GetComponent<Fsm>();
  EXPECT_EQ(m->variables.find<Vector3>("seen")->value, (Vector3{3, 4, 0}));
  // M has no transform in the file and sits at the origin, so "owner" and the global give
  // different positions.
  EXPECT_EQ(m->variables.find<Vector3>("own")->value, (Vector3{0, 0, 0}));
  const auto& action = m->activeState()->actions[1];
  // The dump shows both the variable's name and the object it holds now.
  EXPECT_EQ(action->type().dump(action.get())["gameObject"], (json{{"global", "ball"}, {"value", "B"}}));
}

}  // namespace
}  // namespace kestrane::test
