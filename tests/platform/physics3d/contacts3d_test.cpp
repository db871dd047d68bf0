// 3D contacts as the game hears them: enter once, stay once per physics step while touching,
// exit once on parting; records as each side sees them; triggers; who hears them once listeners
// or bodies change; the order they come in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

TEST_F(Contacts3D, AListenerAddedToARestingPairHearsItsStaysFromTheNextStep) {
  // Nobody listens while the crate lands and rests, so the pair's stays pass by unheard.
  GameObject* f = floor3D();
  GameObject* c = crate("Crate", {0, 0.6f, 0});
  steps(30);
  auto* onFloor = f->AddComponent<Recorder3D>();
  steps(1);
  EXPECT_EQ(onFloor->count("stay"), 1);
  EXPECT_EQ(onFloor->count("enter"), 0);  // that moment has passed
  auto* onCrate = c->AddComponent<Recorder3D>();
  steps(2);
  EXPECT_EQ(onFloor->count("stay"), 3);
  EXPECT_EQ(onCrate->count("stay"), 2);
}

// Runs `then` at each collision stay its object hears.
class OnStay : public Component, public ContactListener3D {
 public:
  std::function<void()> then;
  void OnCollisionStay(const Collision&) override { then(); }
};

TEST_F(Contacts3D, ACollidersNewBodyHearsItsStaysAfterAHandlerMovedItThere) {
  floor3D();
  // Made next, so that its pair with the floor is told first in each step: its handler moves
  // the wheel, whose pair with the floor is told later in that same step.
  GameObject* mover = crate("Mover", {-6, 0.5f, 0});
  GameObject* cart = object("Cart", nullptr, {0, 0.5f, 0});
  cart->AddComponent<Rigidbody>();
  GameObject* wheel = object("Wheel", cart);
  wheel->AddComponent<BoxCollider>();
  GameObject* trolley = object("Trolley", nullptr, {4, 0.5f, 0});
  auto* rb = trolley->AddComponent<Rigidbody>();
  rb->useGravity = false;
  auto* onTrolley = trolley->AddComponent<Recorder3D>();
  steps(5);
  ASSERT_EQ(onTrolley->count("stay"), 0);
  mover->AddComponent<OnStay>()->then = [&] {
    if (wheel->parent() == cart) wheel->setParent(trolley);
  };
  steps(5);
  EXPECT_EQ(wheel->parent(), trolley);
  EXPECT_GE(onTrolley->count("stay"), 3);
  ASSERT_FALSE(onTrolley->heard.empty());
  EXPECT_EQ(onTrolley->heard.back().other, "Floor");
  EXPECT_EQ(onTrolley->heard.back().record.otherCollider->gameObject().name, "Wheel");
}

// Writes down, in one list for every object, each contact its object hears.
class SharedLog : public Component, public ContactListener3D {
 public:
  std::vector<std::string>* out = nullptr;
  void OnCollisionEnter(const Collision& c) override { add("enter", *c.gameObject); }
  void OnCollisionStay(const Collision& c) override { add("stay", *c.gameObject); }
  void OnCollisionExit(const Collision& c) override { add("exit", *c.gameObject); }
  void OnTriggerEnter(Collider* c) override { add("trigger enter", c->gameObject()); }
  void OnTriggerStay(Collider* c) override { add("trigger stay", c->gameObject()); }
  void OnTriggerExit(Collider* c) override { add("trigger exit", c->gameObject()); }

 private:
  void add(const char* kind, const GameObject& other) {
    out->push_back(std::to_string(engine().time.frameCount) + " " + gameObject().name + " " + kind + " " + other.name);
  }
};

TEST_F(Contacts3D, TwoRunsInOneProcessHearTheSameContactsInTheSameOrderWhateverTheIds) {
  // Crates landing at different steps and resting side by side, and a trigger they fall through:
  // many pairs report in each step. Everything listens, into one list.
  std::vector<Id> ids;  // of the colliders, in the order they were made
  auto run = [&ids] {
    std::vector<std::string> heard;
    auto listen = [&heard](GameObject* o) { o->AddComponent<SharedLog>()->out = &heard; };
    ids.clear();
    GameObject* f = floor3D();
    listen(f);
    ids.push_back(f->GetComponent<Collider>()->id());
    GameObject* zone = object("Zone", nullptr, {0, 1.5f, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {16, 0.5f, 2};
    listen(zone);
    ids.push_back(box->id());
    for (int i = 0; i < 6; ++i) {
      GameObject* c = crate("Crate" + std::to_string(i), {static_cast<float>(i) * 1.5f - 4, 2.5f + static_cast<float>(i % 3) * 0.7f, 0});
      listen(c);
      ids.push_back(c->GetComponent<Collider>()->id());
    }
    steps(90);
    return heard;
  };
  const std::vector<std::string> first = run();
  const std::vector<Id> firstIds = ids;
  engine().reset();
  const std::vector<std::string> second = run();
  // The second run's colliders took the slots the first run's freed, last freed first, so the
  // order of their ids is not the order they were made in, as it was in the first run.
  ASSERT_EQ(firstIds.size(), ids.size());
  bool idOrderDiffers = false;
  for (size_t i = 1; i < ids.size(); ++i)
    idOrderDiffers |= idLess(firstIds[i - 1], firstIds[i]) != idLess(ids[i - 1], ids[i]);
  ASSERT_TRUE(idOrderDiffers);
  ASSERT_GT(first.size(), 200u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace kestrane::test
