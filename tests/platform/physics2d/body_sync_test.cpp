// Bodies and transforms stay in step both ways; the body's public fields reach Box2D.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane::test {
namespace {

using BodySync = PhysicsTest;

// Checks the two-way exchange between scene objects and Box2D bodies. A test builds objects
// through the fixture, writes transforms or the public fields of bodies and colliders, advances
// the simulation with steps, and compares positions, velocities or ray hits with values worked out
// by hand. Many tests switch gravity off so that the motion comes from the written velocity alone.
// The ray tests also show that a query sees shape edits for which no step has run yet.
TEST_F(BodySync, GravityMovesTheObjectAndTheVelocityFieldFollows) {
  GameObject* b = ball("Ball", {0, 10});
  b->transform().setLocalPosition({0, 10, 3});
  steps(50);  // one second
  Vector3 p = b->transform().position();
  // Box2D integrates semi-implicitly: after n steps of dt, y drops by g dt² n(n+1)/2.
  EXPECT_NEAR(p.y, 10 - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  EXPECT_EQ(p.z, 3);  // the depth is the object's, never the physics'
  auto* rb = b->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
  EXPECT_EQ(rb->velocity.x, 0);
}

TEST_F(BodySync, WrittenVelocityAndSpinReachTheBody) {
  engine().settings.gravity = {0, 0};
  GameObject* b = ball("Ball", {0, 0});
  auto* rb = b->GetComponent<Rigidbody2D>();
  // With angular drag the spin would decay, and the body would fall short of the 90 degrees
  // expected after one second.
  rb->angularDrag = 0;
  steps(1);
  rb->velocity = {3, -4};
  rb->angularVelocity = 90;
  EXPECT_EQ(rb->velocity, (Vector2{3, -4}));  // reads back what was written, before any step
  steps(50);
  expectNear(b->transform().position().xy(), {3, -4}, 1e-3f);
  EXPECT_NEAR(b->transform().eulerAngles().z, 90, 1e-2f);
  EXPECT_NEAR(rb->rotation(), 90, 1e-2f);
}

TEST_F(BodySync, ANonFiniteVelocityOrPlaceNeverReachesTheBody) {
  engine().settings.gravity = {0, 0};
  GameObject* b = ball("Ball", {0, 0});
  auto* rb = b->GetComponent<Rigidbody2D>();
  rb->velocity = {1, 0};
  steps(1);
  rb->velocity = {INFINITY, 0};
  rb->angularVelocity = NAN;
  steps(5);
  EXPECT_EQ(rb->velocity, (Vector2{1, 0})) << "the body keeps its last finite velocity";
  EXPECT_TRUE(std::isfinite(rb->angularVelocity));
  // The y is finite and only x is NaN, so one bad coordinate is enough to exercise the check. The
  // test asks for a finite place, not for a particular one.
  b->transform().setPosition({NAN, 2, 0});
  steps(1);
  EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
}

// A sleeping body is not written back, yet reads as Box2D left it, and every way the game moves
// it still reaches it.
TEST_F(BodySync, ASleepingBodyReadsAtRestAndWakesWhenMoved) {
  // The centre is at -0.5 and the height is 1, so the floor's top lies at y = 0. The ball, of
  // radius 0.5, starts 0.1 above it and soon settles.
  box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 0.6f});
  auto* rb = b->GetComponent<Rigidbody2D>();
  steps(200);
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity, (Vector2{0, 0}));
  const Vector3 rest = b->transform().position();
  // Compared exactly, not within a tolerance: further steps must leave a sleeping object's
  // transform untouched.
  steps(5);
  EXPECT_EQ(b->transform().position(), rest);

  rb->velocity = {3, 0};
  rb->drag = rb->angularDrag = 10;  // so that it comes to rest again soon
  steps(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(b->transform().position().x, rest.x);
  steps(300);
  ASSERT_TRUE(rb->IsSleeping());

  b->transform().setPosition({-2, 3, 0});
  steps(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(b->transform().position().y, 3);  // falling again
  EXPECT_LT(rb->velocity.y, 0);
}

TEST_F(BodySync, MovingTheTransformMovesTheBody) {
  engine().settings.gravity = {0, 0};
  GameObject* b = ball("Ball", {0, 0});
  // This step comes before the move, so the move has to reach a body already in the simulation and
  // not just set its starting place.
  steps(1);
  b->transform().setPosition({5, 2, 0});
  b->transform().setEulerAngles({0, 0, 45});
  steps(1);
  expectNear(b->GetComponent<Rigidbody2D>()->position(), {5, 2});
  EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->rotation(), 45, 1e-3f);
  expectNear(b->transform().position().xy(), {5, 2});
}

TEST_F(BodySync, ABodyOnAChildFollowsItsMovedParentAndWritesBackThroughIt) {
  engine().settings.gravity = {0, 0};
  GameObject* holder = object("Holder", nullptr, {10, 0, 0});
  holder->transform().setLocalScale({2, 2, 1});
  GameObject* b = object("Ball", holder, {1, 0, 0});
  auto* rb = b->AddComponent<Rigidbody2D>();
  b->AddComponent<CircleCollider2D>();
  steps(1);
  // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12.
  expectNear(rb->position(), {12, 0});
  rb->velocity = {0, 1};
  steps(50);
  expectNear(b->transform().position().xy(), {12, 1}, 1e-3f);
  // The body rose 1 unit in world space, which is 1 / 2 = 0.5 in the space of a parent scaled by
  // 2.
  expectNear(b->transform().localPosition().xy(), {1, 0.5f}, 1e-3f);
  holder->transform().setPosition({0, 0, 0});
  steps(1);
  // With the holder at the origin, x is 2 * 1 = 2 and y is 2 * 0.5 = 1. The step then adds 1 *
  // 0.02 of motion, which gives 1.02.
  expectNear(rb->position(), {2, 1.02f}, 1e-3f);
}

TEST_F(BodySync, KinematicBodiesIgnoreGravityAndEitherFieldSwitchesTheKind) {
  GameObject* b = ball("Ball", {0, 0});
  auto* rb = b->GetComponent<Rigidbody2D>();
  rb->isKinematic = true;
  steps(10);
  EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
  expectNear(b->transform().position().xy(), {0, 0});
  rb->velocity = {1, 0};
  steps(50);
  expectNear(b->transform().position().xy(), {1, 0}, 1e-3f);

  // Now the other field is written while isKinematic still holds true. The field that changed must
  // win, and the step brings the other one in line.
  rb->bodyType = RigidbodyType2D::Dynamic;
  steps(1);
  EXPECT_FALSE(rb->isKinematic);
  EXPECT_LT(rb->velocity.y, 0);  // falling again
  rb->bodyType = RigidbodyType2D::Static;
  steps(1);
  EXPECT_FALSE(rb->isKinematic);
  // The body was falling just before, so becoming static must also clear the velocity field.
  EXPECT_EQ(rb->velocity, Vector2{});
}

TEST_F(BodySync, FrozenRotationAndGravityScale) {
  GameObject* b = ball("Ball", {0, 0});
  auto* rb = b->GetComponent<Rigidbody2D>();
  rb->freezeRotation = true;
  rb->gravityScale = 0;
  rb->angularVelocity = 180;
  // Half a second at 180 degrees per second would turn the body by 90 degrees if its rotation were
  // not frozen.
  steps(25);
  EXPECT_NEAR(rb->rotation(), 0, 1e-6f);
  expectNear(b->transform().position().xy(), {0, 0});
}

TEST_F(BodySync, MassAndBouncinessDecideAHeadOnCollision) {
  // A ball of mass 1 at 2 units/s meets a resting ball of mass 3: with full bounce and no
  // friction, momentum and energy keep, so they leave at -1 and +1.
  engine().settings.gravity = {0, 0};
  GameObject* a = ball("A", {-2, 0});
  GameObject* b = ball("B", {0, 0});
  for (GameObject* o : {a, b}) {
    auto* c = o->GetComponent<CircleCollider2D>();
    c->sharedMaterial = {0, 1};
  }
  b->GetComponent<Rigidbody2D>()->mass = 3;
  a->GetComponent<Rigidbody2D>()->velocity = {2, 0};
  // The gap between the circles is 2 - 0.5 - 0.5 = 1, closed at 2 units/s in about 25 steps. The
  // remaining steps let the balls separate before the velocities are read.
  steps(60);
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity.x, -1, 0.02f);
  EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity.x, 1, 0.02f);
}

TEST_F(BodySync, MaterialEditsReachTheFixtures) {
  box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 2});
  auto* rb = b->GetComponent<Rigidbody2D>();
  steps(5);
  b->GetComponent<CircleCollider2D>()->sharedMaterial.bounciness = 1;  // before it lands
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    steps(1);
    // Counts heights only while the ball is rising. The fall starts near 2, so counting it too
    // would pass the test without a bounce.
    if (rb->velocity.y > 0) highest = std::fmax(highest, b->transform().position().y);
  }
  EXPECT_GT(highest, 1.8f);  // back up to about where it fell from
}

TEST_F(BodySync, AColliderOnAChildMovesWithTheBodyOfItsParent) {
  engine().settings.gravity = {0, 0};
  GameObject* parent = object("Parent", nullptr, {0, 0, 0});
  auto* rb = parent->AddComponent<Rigidbody2D>();
  GameObject* child = object("Child", parent, {3, 0, 0});
  child->AddComponent<CircleCollider2D>()->radius = 0.5f;
  steps(1);
  EXPECT_EQ(child->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
  rb->velocity = {0, 2};
  // One second at 2 units/s lifts parent and child to y = 2.
  steps(50);
  // The child's circle is where the child is: a ray along y = 2 finds it near x = 2.5.
  RaycastHit2D hit = Physics2D::Raycast({-5, 2}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), child);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
}

TEST_F(BodySync, ScaleAppliesToShapes) {
  GameObject* wide = box("Wide", {0, 0}, {1, 1});
  wide->transform().setLocalScale({4, 2, 1});
  GameObject* round = ball("Round", {10, 0}, 0.5f, false);
  round->transform().setLocalScale({1, 3, 1});  // a circle grows by its larger axis
  // The scaled box is 4 wide, so its left side is at -4 / 2 = -2.
  RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.x, -2, 1e-3f);
  hit = Physics2D::Raycast({10, 5}, {0, -1});
  ASSERT_TRUE(hit);
  // The larger axis is 3, so the radius becomes 0.5 * 3 = 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  // Rescaling at run time reshapes the fixtures.
  wide->transform().setLocalScale({1, 1, 1});
  EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, -0.5f, 1e-3f);
}

TEST_F(BodySync, StaticCollidersFollowTheirTransformAndShapeEdits) {
  GameObject* wall = box("Wall", {0, 0}, {1, 1});
  EXPECT_EQ(wall->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, -0.5f, 1e-3f);
  // No step runs in this test, so each ray must itself pick up the edit made just before it.
  wall->transform().setPosition({2, 0, 0});
  EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, 1.5f, 1e-3f);
  wall->GetComponent<BoxCollider2D>()->size = {3, 1};
  // A width of 3 around x = 2 puts the left side at 2 - 1.5 = 0.5. The offset below shifts it by
  // 1, to 1.5.
  EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, 0.5f, 1e-3f);
  wall->GetComponent<BoxCollider2D>()->offset = {1, 0};
  EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, 1.5f, 1e-3f);
  wall->GetComponent<BoxCollider2D>()->size = {-3, 1};  // the same box
  EXPECT_NEAR(Physics2D::Raycast({-5, 0}, {1, 0}).point.x, 1.5f, 1e-3f);
  auto* round = ball("Round", {0, 5}, 0.5f, false)->GetComponent<CircleCollider2D>();
  EXPECT_NEAR(Physics2D::Raycast({-5, 5}, {1, 0}).point.x, -0.5f, 1e-3f);
  round->radius = 1;
  EXPECT_NEAR(Physics2D::Raycast({-5, 5}, {1, 0}).point.x, -1, 1e-3f);
}

TEST_F(BodySync, AddingABodyLaterTakesOverTheCollidersBelowIt) {
  engine().settings.gravity = {0, 0};
  GameObject* parent = object("Parent", nullptr, {0, 0, 0});
  GameObject* child = object("Child", parent, {1, 0, 0});
  auto* c = child->AddComponent<CircleCollider2D>();
  steps(1);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  auto* rb = parent->AddComponent<Rigidbody2D>();
  rb->velocity = {0, 1};
  steps(50);
  EXPECT_EQ(c->attachedRigidbody(), rb);
  expectNear(child->transform().position().xy(), {1, 1}, 1e-3f);
  // Once the body is gone, the child's collider must stay where the motion left it, at about y =
  // 1, and still be found by rays there.
  engine().destroy(rb);
  engine().step(0.02f);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  Vector2 before = child->transform().position().xy();
  steps(10);
  expectNear(child->transform().position().xy(), before);  // static again
  EXPECT_TRUE(Physics2D::Raycast({-5, before.y}, {1, 0}));
}

TEST_F(BodySync, DisabledBodyTakesItsCollidersOutOfThePhysics) {
  GameObject* b = ball("Ball", {0, 0});
  auto* rb = b->GetComponent<Rigidbody2D>();
  steps(1);
  rb->setEnabled(false);
  // Gravity is on in this test, so a body still being simulated would fall away from this place
  // during the next steps.
  Vector2 at = b->transform().position().xy();
  steps(10);
  expectNear(b->transform().position().xy(), at);
  EXPECT_FALSE(Physics2D::Raycast({-5, at.y}, {1, 0}));
  rb->setEnabled(true);
  steps(1);
  // The ray is aimed at the ball's current height, since the ball falls again once its body is
  // enabled.
  EXPECT_TRUE(Physics2D::Raycast({-5, b->transform().position().y}, {1, 0}));
}

}  // namespace
}  // namespace kestrane::test
