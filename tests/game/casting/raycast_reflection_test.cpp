// RaycastReflection: one ray a frame along the local y axis, its line and its outputs.
#include "game/casting/raycast_reflection.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/render/line_renderer.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Puts a line renderer and the ray component on one object at z = 2, runs single frames and
// compares the component's output fields with the drawn vertices. A hit fills the outputs and
// places the second vertex; a miss clears the distance, object and hit count but not the old
// vertex. With enemyUse set, the ray still reports its hit count and reflected direction.
class RaycastReflectionTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine().settings.gravity = {0, 0};
    source = test::object("Eye", nullptr, {0, 0, 2});
    line = source->AddComponent<LineRenderer>();
    ray = source->AddComponent<RaycastReflection>();
    ray->reflection_layers.value = ~0u;
  }
  // A wide wall whose near face is 5 units above the eye.
  GameObject* wallAbove() {
    // Centred at 5.5 and 1 high, the box starts at y = 5. It spans x from -10 to 10, so a ray at
    // 45 degrees still meets it, at x = 5.
    GameObject* w = test::object("Wall", nullptr, {0, 5.5f, 0});
    w->AddComponent<BoxCollider2D>()->size = {20, 1};
    return w;
  }
  GameObject* source;
  LineRenderer* line;
  RaycastReflection* ray;
};

TEST_F(RaycastReflectionTest, AHitFiveUnitsAwayIsReportedAndDrawn) {
  wallAbove();
  source->transform().setLocalEulerAngles({0, 0, -45});  // local y points up and right
  frames(1);
  EXPECT_NEAR(ray->distanceRays, 5 * std::sqrt(2.0f), 1e-3f);
  EXPECT_EQ(ray->raysHitNumber, 1);
  ASSERT_TRUE(ray->raysLastHit);
  EXPECT_EQ(ray->raysLastHit.get()->name, "Wall");
  // The ray travels along (0.707, 0.707), and the wall's downward face flips only y, so this is
  // the direction after the bounce.
  EXPECT_NEAR(ray->inDirection.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(ray->inDirection.y, -std::sqrt(0.5f), 1e-4f);
  EXPECT_EQ(ray->inDirection.z, 0);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0, 2})) << "the source's world position, z and all";
  EXPECT_NEAR(line->GetPosition(1).x, 5, 1e-3f);
  EXPECT_NEAR(line->GetPosition(1).y, 5, 1e-3f);
  EXPECT_EQ(line->GetPosition(1).z, 0);
}

TEST_F(RaycastReflectionTest, VertexCountsFollowNReflections) {
  // A count below 1 is raised to 1 and written back. The line gets that many vertices, but at
  // least 2 on a hit: 1 with a hit draws 2, while 4 stays 4.
  struct Case {
    int nReflections;
    bool hit;
    int vertices, writtenBack;
  } cases[] = {{0, true, 2, 1}, {-3, false, 1, 1}, {1, true, 2, 1}, {1, false, 1, 1}, {2, false, 2, 2}, {4, true, 4, 4}};
  GameObject* wall = wallAbove();
  for (const Case& c : cases) {
    wall->SetActive(c.hit);
    ray->nReflections = c.nReflections;
    frames(1);
    EXPECT_EQ(line->positionCount(), c.vertices) << c.nReflections << (c.hit ? " hit" : " miss");
    EXPECT_EQ(ray->nReflections, c.writtenBack);
    EXPECT_EQ(ray->raysHitNumber, c.hit ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(ray->raysLastHit), c.hit);
  }
}

TEST_F(RaycastReflectionTest, WithoutAHitTheSecondVertexStaysWhereTheLastHitPutIt) {
  GameObject* wall = wallAbove();
  frames(1);
  const Vector3 hitAt = line->GetPosition(1);
  EXPECT_NEAR(hitAt.y, 5, 1e-3f);
  wall->transform().setLocalPosition({0, 150, 0});  // beyond the ray's 100 units
  frames(1);
  EXPECT_EQ(ray->raysHitNumber, 0);
  EXPECT_EQ(ray->distanceRays, 0);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), hitAt);
}

TEST_F(RaycastReflectionTest, EnemyUseLeavesTheLineAndTheDistanceAndObjectOutputs) {
  wallAbove();
  // Three vertices and a corner at (7, 7, 7) are values the ray would overwrite if it drew.
  line->setPositionCount(3);
  line->SetPosition(0, {7, 7, 7});
  ray->enemyUse = true;
  frames(1);
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), (Vector3{7, 7, 7}));
  EXPECT_EQ(ray->distanceRays, 0);
  EXPECT_FALSE(ray->raysLastHit);
  EXPECT_EQ(ray->raysHitNumber, 1);
  EXPECT_NEAR(ray->inDirection.y, -1, 1e-4f);
}

}  // namespace
}  // namespace kestrane
