// 3D contacts as the game hears them: enter once, stay once per physics step while touching,
// exit once on parting; records as each side sees them; triggers.
#include <gtest/gtest.h>

#include "physics3d_fixture.h"

namespace kestrane::test {
namespace {

using Contacts3D = EngineTest;

void steps(int n) {
  for (int i = 0; i < n; ++i) engine().step(engine().settings.fixedDeltaTime);
}

TEST_F(Contacts3D, ARestingCrateEntersOnceThenStaysEveryStepUntilLiftedAway) {
  GameObject* f = floor3D();
  GameObject* c = crate("Crate", {0, 0.6f, 0});
  auto* onCrate = c->AddComponent<Recorder3D>();
  auto* onFloor = f->AddComponent<Recorder3D>();
  for (int i = 0; i < 40 && onCrate->heard.empty(); ++i) steps(1);
  ASSERT_EQ(onCrate->count("enter"), 1);
  // From the step after it entered, one stay per step, also once it has come to rest.
  for (int i = 1; i <= 60; ++i) {
    steps(1);
    ASSERT_EQ(onCrate->count("stay"), i);
  }
  EXPECT_EQ(onCrate->count("enter"), 1);
  EXPECT_EQ(onFloor->count("enter"), 1);
  EXPECT_EQ(onCrate->count("exit"), 0);
  EXPECT_EQ(onCrate->heard[0].other, "Floor");
  EXPECT_EQ(onFloor->heard[0].other, "Crate");

  // Normals point from the other party towards the receiver.
  const Collision& stay = onCrate->heard.back().record;
  ASSERT_GT(stay.contactCount, 0u);
  EXPECT_GT(stay.contacts[0].normal.y, 0.9f);
  EXPECT_LT(onFloor->heard.back().record.contacts[0].normal.y, -0.9f);

  c->transform().setPosition({0, 5, 0});
  c->GetComponent<Rigidbody>()->useGravity = false;
  c->GetComponent<Rigidbody>()->velocity = {};
  const int stays = onCrate->count("stay");
  steps(3);
  EXPECT_EQ(onCrate->count("exit"), 1);
  EXPECT_EQ(onFloor->count("exit"), 1);
  EXPECT_EQ(onCrate->count("stay"), stays);
}

TEST_F(Contacts3D, EnteringReportsTheSpeedItCameInWithZIncluded) {
  floor3D();
  GameObject* c = crate("Crate", {0, 1.2f, 0});
  auto* r = c->AddComponent<Recorder3D>();
  c->GetComponent<Rigidbody>()->velocity = {0, -6, 2};
  c->GetComponent<Rigidbody>()->useGravity = false;
  steps(20);
  ASSERT_EQ(r->count("enter"), 1);
  for (const Heard3D& h : r->heard)
    if (h.kind == "enter") {
      // The floor does not move: relative velocity is minus the crate's.
      EXPECT_NEAR(h.record.relativeVelocity.y, 6, 0.2f);
      EXPECT_NEAR(h.record.relativeVelocity.z, -2, 0.2f);
    }
}

TEST_F(Contacts3D, AColliderOnAChildBelongsToTheParentsBodyAndBothObjectsHear) {
  GameObject* f = floor3D();
  auto* onFloor = f->AddComponent<Recorder3D>();
  GameObject* cart = object("Cart", nullptr, {0, 2, 0});
  cart->AddComponent<Rigidbody>();
  auto* onCart = cart->AddComponent<Recorder3D>();
  GameObject* wheel = object("Wheel", cart, {0, -0.5f, 0});
  wheel->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* onWheel = wheel->AddComponent<Recorder3D>();
  steps(60);
  // The wheel falls with the cart and comes to rest on the floor, its centre one radius up.
  EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(cart->transform().position().y, 1.0f, 0.05f);
  ASSERT_EQ(onFloor->count("enter"), 1);
  EXPECT_EQ(onFloor->heard[0].other, "Cart");  // the other party's object is its body's
  EXPECT_EQ(onFloor->heard[0].record.collider->gameObject().name, "Wheel");
  EXPECT_EQ(onWheel->count("enter"), 1);
  EXPECT_EQ(onCart->count("enter"), 1);
}

TEST_F(Contacts3D, TriggersReportEnterStayExitAndDoNotPush) {
  GameObject* zone = object("Zone", nullptr, {0, 0, 0});
  auto* box = zone->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {2, 2, 2};
  auto* onZone = zone->AddComponent<Recorder3D>();
  GameObject* ball = object("Ball", nullptr, {0, 3, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  steps(80);  // falls through the zone and out below it
  EXPECT_EQ(onZone->count("trigger enter"), 1);
  EXPECT_GT(onZone->count("trigger stay"), 0);
  EXPECT_EQ(onZone->count("trigger exit"), 1);
  EXPECT_EQ(onZone->count("enter"), 0);
  EXPECT_LT(ball->transform().position().y, -1.5f);
}

}  // namespace
}  // namespace kestrane::test
