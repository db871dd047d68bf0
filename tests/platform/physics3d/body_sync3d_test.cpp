// Transforms and Bullet bodies stay in step both ways; scale applies to shapes; shape edits and
// constraints take effect at the next step.
#include <gtest/gtest.h>

#include "physics3d_fixture.h"

namespace kestrane::test {
namespace {

using BodySync3D = EngineTest;

// Each pass hands the engine exactly one fixed time step, so n counts physics steps, however long
// a step is set to be.
void steps(int n) {
  for (int i = 0; i < n; ++i) engine().step(engine().settings.fixedDeltaTime);
}

TEST_F(BodySync3D, TheSimulationMovesTheObjectAndMovingTheObjectMovesTheBody) {
  GameObject* c = crate("Crate", {1, 5, 0});
  steps(10);
  EXPECT_LT(c->transform().position().y, 4.9f);
  EXPECT_LT(c->GetComponent<Rigidbody>()->velocity.y, -1);
  // The move must reach the body, or the next step would put the crate back at its old place. Only
  // x is checked closely, since the crate may fall a little during that step.
  c->transform().setPosition({-3, 10, 0});
  steps(1);
  EXPECT_NEAR(c->transform().position().x, -3, 1e-4f);
  EXPECT_GT(c->transform().position().y, 9.5f);
}

TEST_F(BodySync3D, ScaleAppliesToTheShape) {
  floor3D();
  GameObject* s = object("Ball", nullptr, {0, 3, 0});
  s->transform().setLocalScale({2, 2, 2});
  s->AddComponent<Rigidbody>();
  s->AddComponent<SphereCollider>()->radius = 0.5f;
  steps(80);
  // Radius 0.5 times scale 2 gives a ball of radius 1, whose centre rests 1 above the floor's top
  // at y = 0. Without the scale it would settle at 0.5.
  EXPECT_NEAR(s->transform().position().y, 1.0f, 0.05f);
}

TEST_F(BodySync3D, ACentreOrSizeWrittenAtRunTimeTakesEffectAtTheNextStep) {
  floor3D();
  GameObject* s = object("Ball", nullptr, {0, 2, 0});
  s->AddComponent<Rigidbody>();
  auto* sphere = s->AddComponent<SphereCollider>();
  steps(80);
  EXPECT_NEAR(s->transform().position().y, 0.5f, 0.05f);
  sphere->center = {0, -0.3f, 0};  // the shape now sits below the object, in the floor
  steps(1);
  // With the object at 0.5 the shape's centre is at 0.2, so a radius of 0.5 reaches 0.3 into the
  // floor.
  EXPECT_GT(s->transform().position().y, 0.5f);  // pushed out at once
  steps(60);
  // The shape still rests with its centre at 0.5, and the object sits 0.3 above that: 0.8. With
  // radius 1 below, the same sum gives 1 + 0.3 = 1.3.
  EXPECT_NEAR(s->transform().position().y, 0.8f, 0.05f);
  sphere->radius = 1;
  steps(60);
  EXPECT_NEAR(s->transform().position().y, 1.3f, 0.05f);
}

TEST_F(BodySync3D, FrozenAxesStayPutAndKinematicBodiesIgnoreGravity) {
  GameObject* a = crate("Frozen", {0, 5, 0});
  auto* rb = a->GetComponent<Rigidbody>();
  rb->constraints.bits = RigidbodyConstraints::FreezePositionY;
  GameObject* k = crate("Kinematic", {3, 5, 0});
  k->GetComponent<Rigidbody>()->isKinematic = true;
  steps(20);
  EXPECT_NEAR(a->transform().position().y, 5, 1e-4f);
  EXPECT_NEAR(k->transform().position().y, 5, 1e-4f);
}

TEST_F(BodySync3D, AColliderWithoutABodyIsStaticAndADisabledBodyTakesItsCollidersOut) {
  GameObject* f = floor3D();
  GameObject* c = crate("Crate", {0, 2, 0});
  steps(60);
  EXPECT_NEAR(c->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(f->transform().position().y, -0.5f, 1e-6f);
  // Only the collider goes, and the crate already lies at rest on it. A centre below 0 can't be
  // reached while the floor, with its top at 0, still holds the crate.
  f->GetComponent<BoxCollider>()->enabled = false;
  steps(20);
  EXPECT_LT(c->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace kestrane::test
