// The reflected beam: its path and drawn line, the obstacle layer, and which tagged objects hear
// of it when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/casting/2d_active_object.h"
#include "game/casting/2d_reflection.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/render/line_renderer.h"
#include "support/scene_builder.h"

namespace kestrane {

// Writes down what the beam told the object it sits on; content would switch a light instead.
class BeamProbe : public Component {
  KESTRANE_TYPE(BeamProbe)
 public:
  static inline std::vector<std::string>* heard = nullptr;
  void Lit() { heard->push_back("lit " + gameObject().name); }
  void Unlit() { heard->push_back("unlit " + gameObject().name); }
};
KESTRANE_DESCRIBE(BeamProbe, Component) {
  return b.base(Component::Type()).method("Lit", &BeamProbe::Lit).method("Unlit", &BeamProbe::Unlit).build();
}

namespace {

class BeamTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TypeRegistry::instance().add<BeamProbe>();
    BeamProbe::heard = &heard;
    engine().settings.gravity = {0, 0};
  }
  // A wall of the box around the origin: inner faces at x = ±4.5 and y = ±4.5.
  GameObject* wall(const std::string& name, Vector2 at, Vector2 size, int layer = 0) {
    GameObject* o = test::object(name, nullptr, Vector3(at));
    o->layer = layer;
    o->AddComponent<BoxCollider2D>()->size = size;
    return o;
  }
  GameObject* right(int layer = 0) { return wall("Right", {5, 0}, {1, 10}, layer); }
  GameObject* left(int layer = 0) { return wall("Left", {-5, 0}, {1, 10}, layer); }
  void closedBox() {
    right();
    left();
    wall("Top", {0, 5}, {10, 1});
    wall("Bottom", {0, -5}, {10, 1});
  }
  // The beam's object, at `at` and scaled by 2 so that local and world space differ; it aims
  // along +x, turned by `degrees`.
  _2D_Reflection* beam(Vector2 at = {}, float degrees = 0) {
    GameObject* o = test::object("Beam", nullptr, Vector3(at));
    o->transform().setLocalScale({2, 2, 1});
    o->transform().setLocalEulerAngles({0, 0, degrees});
    line = o->AddComponent<LineRenderer>();
    auto* b = o->AddComponent<_2D_Reflection>();
    b->reflection_layers.value = ~0u;
    return b;
  }
  // A tagged object that tells BeamProbe when the beam comes and goes.
  void makeTarget(GameObject* o) {
    o->tag = "Player";
    o->AddComponent<BeamProbe>();
    auto* a = o->AddComponent<_2D_Active_Object>();
    a->On_Raycast.calls.push_back({o, "BeamProbe", "Lit", {}, {}, {}});
    a->On_Raycast_Stop.calls.push_back({o, "BeamProbe", "Unlit", {}, {}, {}});
  }
  // One frame at 50 frames a second: exactly one physics step.
  void step() { engine().step(0.02f); }
  Vector3 vertex(int i) const { return line->GetPosition(i); }

  LineRenderer* line = nullptr;
  std::vector<std::string> heard;
};

Vector2 lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

void expectNear(Vector3 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_EQ(actual.z, 0);
}

TEST_F(BeamTest, ThreeRaysInAClosedBoxDrawSixBevelledVerticesInLocalSpace) {
  closedBox();
  _2D_Reflection* b = beam({1, 0});
  step();
  // World path: the source, then each hit pulled back to 99.5 % of the way.
  const Vector2 L0{1, 0};
  const Vector2 L1 = lerp(L0, {4.5f, 0}, 0.995f);
  const Vector2 L2 = lerp(L1, {-4.5f, 0}, 0.995f);
  const Vector2 L3 = lerp(L2, {4.5f, 0}, 0.995f);
  auto local = [](Vector2 w) { return (w - Vector2{1, 0}) / 2; };
  EXPECT_EQ(b->pathPointCount(), 4);
  ASSERT_EQ(line->positionCount(), 6);
  EXPECT_FALSE(line->useWorldSpace);
  expectNear(vertex(0), local(L0));
  expectNear(vertex(1), lerp(local(L0), local(L1), 0.985f));
  expectNear(vertex(2), lerp(local(L1), local(L2), 0.005f));
  expectNear(vertex(3), lerp(local(L1), local(L2), 0.985f));
  expectNear(vertex(4), lerp(local(L2), local(L3), 0.005f));
  expectNear(vertex(5), local(L3));
  EXPECT_EQ(b->Get_All_Active_Hits().size(), 3u);
  EXPECT_FALSE(b->Get_Current_Obstacle_Hit());
}

TEST_F(BeamTest, AMissEndsThePathAndTheEscapingRayIsNotDrawn) {
  _2D_Reflection* b = beam();
  step();
  EXPECT_EQ(b->pathPointCount(), 1) << "first ray misses";
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(vertex(0), Vector3{});
  EXPECT_EQ(vertex(1), Vector3{});
  EXPECT_TRUE(b->Get_All_Active_Hits().empty());

  right();  // one hit, then the reflected ray leaves the open box
  b->current_rays_count = 5;
  step();
  EXPECT_EQ(b->pathPointCount(), 2);
  ASSERT_EQ(line->positionCount(), 2);
  expectNear(vertex(1), Vector2{4.5f * 0.995f, 0} / 2);
  ASSERT_EQ(b->Get_All_Active_Hits().size(), 1u);
  EXPECT_EQ(b->Get_All_Active_Hits()[0].gameObject()->name, "Right");
}

TEST_F(BeamTest, ARayCountOutsideOneToThirtyIsHeldInside) {
  closedBox();
  _2D_Reflection* b = beam({0, 0}, 20);
  b->current_rays_count = 100;  // as content may write it
  step();
  EXPECT_EQ(b->pathPointCount(), 31) << "30 rays, no write past the hit table";
  EXPECT_EQ(line->positionCount(), 60);

  const MethodInfo* set = b->type().findMethod("Set_Rays_Count");
  ASSERT_NE(set, nullptr);
  for (auto [count, held] : {std::pair{0, 1}, {100, 30}, {-4, 1}, {7, 7}}) {
    void* args[] = {&count};
    set->call(b, args, nullptr);
    EXPECT_EQ(b->current_rays_count, held) << count;
  }
}

TEST_F(BeamTest, ACountOfZeroCastsNothingCollapsesTheLineAndLetsGoOfTheRememberedObject) {
  closedBox();
  makeTarget(engine().find("Right"));
  _2D_Reflection* b = beam();
  step();
  EXPECT_EQ(heard, std::vector<std::string>{"lit Right"});
  b->current_rays_count = 0;
  step();
  EXPECT_EQ(heard, (std::vector<std::string>{"lit Right", "unlit Right"}));
  EXPECT_EQ(b->pathPointCount(), 1);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(vertex(1), Vector3{});
  EXPECT_FALSE(b->Get_Current_Obstacle_Hit());
}

// Layer 8 alone is 256; layers 2 and 3 make 12, whose log2 of 3.58 names layer 4.
TEST_F(BeamTest, TheObstacleLayerIsTheOneNearestLog2OfTheMask) {
  struct Case {
    uint32_t obstacles, reflection;
    int rightLayer, leftLayer;
    int pathPoints;
    const char* obstacle;
    float lastX;  // the line's end, in the beam's local space (world / 2): the obstacle is drawn
  } cases[] = {
      {256, 1, 8, 0, 2, "Right", 4.5f * 0.995f / 2},
      {12, 1 | 1u << 3 | 1u << 4, 3, 4, 3, "Left", (4.5f * 0.995f - (4.5f + 4.5f * 0.995f) * 0.995f) / 2},
      {12, 1 | 1u << 3, 3, 4, 2, nullptr, 0},  // layer 4 is not seen: the beam escapes left
      {0, ~0u, 8, 8, 4, nullptr, 0},
      {0x80000000u | 256, ~0u, 8, 31, 4, nullptr, 0},
  };
  for (const Case& c : cases) {
    engine().reset();
    right(c.rightLayer);
    left(c.leftLayer);
    _2D_Reflection* b = beam();
    b->obstacle_layers.value = c.obstacles;
    b->reflection_layers.value = c.reflection;
    step();
    SCOPED_TRACE(c.obstacles);
    EXPECT_EQ(b->pathPointCount(), c.pathPoints);
    RaycastHit2D stop = b->Get_Current_Obstacle_Hit();
    if (c.obstacle) {
      ASSERT_TRUE(stop);
      EXPECT_EQ(stop.gameObject()->name, c.obstacle);
      expectNear(line->GetPosition(line->positionCount() - 1), {c.lastX, 0});
    } else {
      EXPECT_FALSE(stop);
    }
  }
}

TEST_F(BeamTest, ATaggedObstacleHearsTheBeamBeforeItStopsIt) {
  GameObject* r = right(8);
  left();
  makeTarget(r);
  _2D_Reflection* b = beam();
  b->obstacle_layers.value = 256;
  step();
  EXPECT_EQ(heard, std::vector<std::string>{"lit Right"});
  EXPECT_EQ(b->pathPointCount(), 2);
  step();
  EXPECT_EQ(heard, std::vector<std::string>{"lit Right"}) << "still touched: nothing more";
}

TEST_F(BeamTest, TwoTaggedObjectsOnOnePathAreBothToldEveryStepAndNeitherIsLetGo) {
  closedBox();
  makeTarget(engine().find("Right"));
  makeTarget(engine().find("Left"));
  beam()->current_rays_count = 2;
  step();
  step();
  EXPECT_EQ(heard, (std::vector<std::string>{"lit Right", "lit Left", "lit Right", "lit Left"}));
}

TEST_F(BeamTest, MovingStraightToAnotherTaggedObjectTellsOnlyTheNewOne) {
  closedBox();
  makeTarget(engine().find("Right"));
  makeTarget(engine().find("Top"));
  _2D_Reflection* b = beam();
  b->current_rays_count = 1;
  step();
  b->transform().setLocalEulerAngles({0, 0, 90});
  step();
  b->transform().setLocalEulerAngles({0, 0, 180});  // the untagged left wall
  step();
  EXPECT_EQ(heard, (std::vector<std::string>{"lit Right", "lit Top", "unlit Top"}));
}

TEST_F(BeamTest, DeactivateFreezesTheLineAndTheMemory) {
  closedBox();
  makeTarget(engine().find("Right"));
  _2D_Reflection* b = beam();
  step();
  b->Deactivate();
  b->current_rays_count = 0;
  step();
  EXPECT_EQ(line->positionCount(), 6) << "the last drawing stays";
  EXPECT_EQ(heard, std::vector<std::string>{"lit Right"});
  b->Activate();
  step();
  EXPECT_EQ(heard, (std::vector<std::string>{"lit Right", "unlit Right"}));
}

TEST_F(BeamTest, ATaggedObjectWithoutTheComponentCountsAsTouched) {
  closedBox();
  engine().find("Right")->tag = "Player";  // carries no _2D_Active_Object
  _2D_Reflection* b = beam();
  b->current_rays_count = 1;
  step();
  step();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(b->pathPointCount(), 2);
}

}  // namespace
}  // namespace kestrane
