// What Box2D could not hold never reaches it: shapes without extent make no fixture, and
// positions, angles and speeds that are not finite or out of reach are refused with one warning,
// the body keeping what it had. Run under the sanitizers, these also catch a link left to a
// freed Box2D body.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane::test {
namespace {

using PhysicsValues = PhysicsTest;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(PhysicsValues, ABodyKeepsItsLastValidValuesAndOneWarningNamesIt) {
  engine().settings.gravity = {0, 0};
  GameObject* b = ball("Ball", {1, 2});
  auto* rb = b->GetComponent<Rigidbody2D>();
  steps(1);
  rb->velocity = {3, 0};
  steps(1);
  const std::vector<Vector2> badVelocities = {{kNaN, 0}, {0, kInf}, {2e6f, 0}};
  for (Vector2 v : badVelocities) {
    rb->velocity = v;
    steps(1);
    EXPECT_EQ(rb->velocity, (Vector2{3, 0}));
  }
  rb->angularVelocity = kNaN;
  steps(1);
  EXPECT_EQ(rb->angularVelocity, 0);
  Vector2 before = b->transform().position().xy();
  b->transform().setPosition({kInf, 0, 0});
  steps(1);
  // Back where the body was, and moving on from there at the speed it kept.
  expectNear(b->transform().position().xy(), before + Vector2{3 * 0.02f, 0}, 1e-3f);
  EXPECT_EQ(engine().log.count("Physics: Ball was given a position, angle or velocity"), 1u);
}

TEST_F(PhysicsValues, AStaticColliderMovedOutOfReachStaysWhereItWas) {
  GameObject* wall = box("Wall", {0, -1}, {4, 0.5f});
  steps(1);
  wall->transform().setPosition({0, 2e6f, 0});  // finite, so the transform takes it
  steps(1);
  EXPECT_EQ(wall->transform().position().xy(), (Vector2{0, -1}));
  EXPECT_EQ(engine().log.count("Physics: Wall was given"), 1u);
}

TEST_F(PhysicsValues, AShapeEditedAwayTouchesNothingAndTheBodyCanGoFirst) {
  // The collider sits on a child, so that the body can be destroyed while the collider lives on
  // with nothing of Box2D's: the body's end must still reach it.
  engine().settings.gravity = {0, 0};
  GameObject* b = ball("Ball", {0, 0}, 0.5f);
  GameObject* child = engine().createObject("Shell", b);
  auto* shell = child->AddComponent<CircleCollider2D>();
  shell->offset = {2, 0};
  steps(1);
  shell->radius = 0;
  steps(1);
  EXPECT_EQ(engine().log.count("CircleCollider2D on Ball/Shell has no shape the physics can use"), 1u);
  steps(3);
  EXPECT_EQ(engine().log.count("has no shape the physics can use"), 1u) << "one warning while it stays so";
  engine().destroy(b->GetComponent<Rigidbody2D>());
  steps(1);
  shell->radius = 0.25f;  // rebuilt on a static body of its own, never on the freed one
  steps(2);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0.1f}), shell);
}

}  // namespace
}  // namespace kestrane::test
