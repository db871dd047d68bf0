// Content that writes by name reaches the 2D physics in the next step: SetField on a collider's
// switch and shape, an action moving an object that has a body.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_all.h"
#include "platform/content/content_folder.h"
#include "platform/content/project_file.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Loads small scenes from a temporary content folder into the shared engine, lets their machines
// edit or move objects, then asks the physics what it sees. Each test calls load(), which writes
// the scene, applies the project settings, sets the folder as the scene source and runs one frame.
// Gravity is zero, so bodies do not fall and positions can be compared with fixed numbers.
class PhysicsByName : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The scenes name their components as text, so the types must be registered before load().
    registerAllTypes();
  }
  void TearDown() override {
    // The engine was given a plain pointer to the folder this fixture owns, so it is cleared
    // before the folder is destroyed.
    engine().scenes.setSource(nullptr);
    EngineTest::TearDown();
  }
  void load(const std::string& objects) {
    content.scene("Main", R"({"format": 1, "objects": [)" + objects + "]}",
                  R"({"firstScene": "Main", "physics2d": {"gravity": [0, 0]}})");
    // A second load() in one test destroys the previous folder here, so setSource must run again
    // before LoadScene.
    folder = std::make_unique<ContentFolder>(content.dir());
    applyProject(folder->project());
    engine().scenes.setSource(folder.get());
    ASSERT_TRUE(engine().scenes.LoadScene("Main"));
    frames(1);
  }
  TempContent content;
  std::unique_ptr<ContentFolder> folder;
};

TEST_F(PhysicsByName, SetFieldOnAColliderReachesTheNextStep) {
  // The ray runs right from x = -5. With the circle disabled it reaches the backstop's left face
  // at 10.5 - 0.5 = 10; radius 2 gives 0 - 2 = -2; offset 1 gives 1 - 0.5 = 0.5.
  struct Case {
    const char* field;
    const char* value;
    float hitAt;
  } cases[] = {
      {"enabled", "false", 10},
      {"radius", "2", -2},
      {"offset", "[1, 0]", 0.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field);
    engine().reset();
    load(std::string(R"({"name": "Backstop", "transform": {"position": [10.5, 0, 0]},
                          "components": [{"type": "BoxCollider2D", "size": [1, 4]}]},
                         {"name": "Target", "components": [{"type": "CircleCollider2D"},
                          {"type": "Fsm", "states": [{"name": "Wait", "actions": [{"type": "Wait", "time": 0.1, "finishEvent": "GO"}],
                                                      "transitions": {"GO": "Edit"}},
                                                     {"name": "Edit", "actions": [{"type": "SetField", "gameObject": "owner",
                                                       "component": "CircleCollider2D", "field": ")") +
         k.field + R"(", "value": )" + k.value + "}]}]}]}");
    // The unedited circle is hit at -0.5, which none of the cases expect, so a lost edit cannot
    // pass.
    EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, -0.5f, 1e-3f);
    frames(10);
    EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, k.hitAt, 1e-3f);
  }
}

TEST_F(PhysicsByName, AnObjectMovedByAnActionTakesItsBodyAlong) {
  load(R"({"name": "Ball", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"},
           {"type": "Fsm", "states": [{"name": "Move", "actions": [
             {"type": "SetPosition", "gameObject": "owner", "vector": [4, 2, 0]}]}]}]})");
  frames(1);
  Rigidbody2D* rb = engine().find("Ball")->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->position().x, 4, 1e-5f);
  EXPECT_NEAR(rb->position().y, 2, 1e-5f);
  // The overlap query shows that the collider moved too, not just the position the body reports.
  EXPECT_EQ(Physics2D::OverlapPoint({4, 2}), engine().find("Ball")->GetComponent<CircleCollider2D>());
}

}  // namespace
}  // namespace kestrane::test
