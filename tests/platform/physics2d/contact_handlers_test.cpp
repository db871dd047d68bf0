// Handlers run after the step and may change the world: destroy either party, switch colliders
// off, make bodies kinematic, query. None of it reaches Box2D mid-step, and nothing reported
// afterwards names what was destroyed.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"
#include "platform/physics2d/contact_pairs.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane::test {
namespace {

class ContactHandlers : public PhysicsTest {
 protected:
  void TearDown() override {
    for (const HeardContact& h : heard) EXPECT_FALSE(h.namesDestroyed) << h.receiver << " " << h.kind << " " << h.collider;
    PhysicsTest::TearDown();
  }
  // Frames of two physics steps each, so that a change made in the first step's dispatch must
  // already hold in the second.
  void doubleSteps(int n) {
    for (int i = 0; i < n; ++i) engine().step(2 * engine().settings.fixedDeltaTime);
  }
};

// Objects with a circle collider each, sorted by the collider's id: which party of a pair
// hears first follows the ids, and handle slots are reused, so tests pick roles by id.
std::vector<GameObject*> circlesInIdOrder(int n) {
  std::vector<GameObject*> made;
  for (int i = 0; i < n; ++i) {
    GameObject* o = object("Circle" + std::to_string(i));
    o->AddComponent<CircleCollider2D>()->radius = 0.25f;
    made.push_back(o);
  }
  std::sort(made.begin(), made.end(), [](GameObject* a, GameObject* b) {
    return idLess(a->GetComponent<Collider2D>()->id(), b->GetComponent<Collider2D>()->id());
  });
  return made;
}

GameObject* makeBall(GameObject* o, const std::string& name, Vector2 at) {
  o->name = name;
  o->transform().setPosition(at);
  o->AddComponent<Rigidbody2D>();
  return o;
}

GameObject* makeBrick(GameObject* o, const std::string& name, Vector2 at) {
  o->name = name;
  o->transform().setPosition(at);
  o->GetComponent<CircleCollider2D>()->radius = 1;
  return o;
}

TEST_F(ContactHandlers, DestroyingTheOtherPartyEndsItsReportsAndItsPhysicsAtOnce) {
  std::vector<GameObject*> c = circlesInIdOrder(4);
  // Lane one: the brick's turn comes first; lane two: the ball's.
  GameObject* brick1 = makeBrick(c[0], "Brick1", {0, 0});
  GameObject* ball1 = makeBall(c[1], "Ball1", {0, 2});
  GameObject* ball2 = makeBall(c[2], "Ball2", {10, 2});
  GameObject* brick2 = makeBrick(c[3], "Brick2", {10, 0});
  for (GameObject* b : {ball1, ball2})
    listen(b)->then = [](const HeardContact& h, Collider2D* other) {
      if (h.kind == "CollisionEnter") engine().destroy(&other->gameObject());
    };
  listen(brick1);
  listen(brick2);
  doubleSteps(30);
  for (const char* b : {"Ball1", "Ball2"}) {
    EXPECT_EQ(count(b, "CollisionEnter"), 1u);
    EXPECT_EQ(count(b, "CollisionStay") + count(b, "CollisionExit"), 0u);
  }
  EXPECT_EQ(count("Brick1", "CollisionEnter"), 1u);  // heard it before the ball's handler ran
  EXPECT_EQ(count("Brick2", "CollisionEnter"), 0u);  // destroyed before its turn
  EXPECT_EQ(count("Brick1", "CollisionStay") + count("Brick1", "CollisionExit"), 0u);
  EXPECT_EQ(count("Brick2", "CollisionStay") + count("Brick2", "CollisionExit"), 0u);
  EXPECT_FALSE(engine().find("Brick1"));
  EXPECT_FALSE(engine().find("Brick2"));
  // Both fell on through where the bricks were.
  EXPECT_LT(ball1->transform().position().y, -1);
  EXPECT_LT(ball2->transform().position().y, -1);
}

TEST_F(ContactHandlers, AnObjectDestroyedByItsOwnHandlerHearsNoMore) {
  std::vector<GameObject*> c = circlesInIdOrder(2);
  GameObject* b = makeBall(c[0], "Ball", {0, 2});
  GameObject* floor = makeBrick(c[1], "Floor", {0, 0});
  listen(b)->then = [b](const HeardContact&, Collider2D*) { engine().destroy(b); };
  listen(b);  // a second listener on the same object, after the first
  listen(floor);
  doubleSteps(30);
  EXPECT_EQ(count("Ball", "CollisionEnter"), 1u);  // the first listener's; the second heard nothing
  EXPECT_EQ(count("Floor", "CollisionEnter"), 0u);  // its turn came after the ball was gone
  EXPECT_EQ(count("Floor", "CollisionExit"), 0u);
}

TEST_F(ContactHandlers, SwitchingAColliderOffMidContactEndsTheContact) {
  GameObject* floor = box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 1}, 0.25f);
  listen(b);
  listen(floor)->then = [](const HeardContact& h, Collider2D* other) {
    if (h.kind == "CollisionStay" && h.frame >= 20) other->setEnabled(false);
  };
  doubleSteps(30);
  const HeardContact* exit = first("Ball", "CollisionExit");
  ASSERT_TRUE(exit);
  EXPECT_EQ(count("Floor", "CollisionExit"), 1u);
  EXPECT_EQ(count("Ball", "CollisionExit"), 1u);
  // One stay per step up to the switch, none after it.
  for (const HeardContact& h : heard) {
    if (h.kind == "CollisionStay") {
      EXPECT_LE(h.frame, exit->frame);
    }
  }
  EXPECT_LT(b->transform().position().y, 0);  // nothing holds it up any more
}

TEST_F(ContactHandlers, MakingABodyKinematicInAHandlerTakesEffectBeforeTheNextStep) {
  box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 1}, 0.25f);
  auto* rb = b->GetComponent<Rigidbody2D>();
  listen(b)->then = [rb](const HeardContact& h, Collider2D*) {
    if (h.kind == "CollisionEnter") {
      rb->isKinematic = true;
      rb->velocity = {1, 0};
    }
  };
  doubleSteps(25);
  EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
  // A kinematic body meets no static collider: the contact ends, and the body glides on.
  EXPECT_EQ(count("Ball", "CollisionExit"), 1u);
  EXPECT_NEAR(rb->velocity.y, 0, 1e-6f);
  EXPECT_NEAR(b->transform().position().y, 0.25f, 0.02f);
  EXPECT_GT(b->transform().position().x, 0.5f);
}

TEST_F(ContactHandlers, QueriesFromAHandlerSeeTheChangesMadeBeforeThem) {
  GameObject* floor = box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 1}, 0.25f);
  bool sawFloorGone = false;
  listen(b)->then = [&](const HeardContact& h, Collider2D* other) {
    if (h.kind != "CollisionEnter") return;
    other->setEnabled(false);
    sawFloorGone = !Physics2D::Raycast({3, 0.5f}, {0, -1}, 5);
    other->setEnabled(true);
  };
  listen(floor);
  doubleSteps(20);
  EXPECT_TRUE(sawFloorGone);
  EXPECT_GT(count("Ball", "CollisionStay"), 10u);  // back on at once: the contact carried on
}

TEST_F(ContactHandlers, ListenersAddedOrDestroyedMidContactHearFromTheNextReportOn) {
  box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 0.3f}, 0.25f);
  std::vector<HeardContact> added;
  int64_t addedIn = -1;
  ContactLog* first = listen(b);
  first->then = [&](const HeardContact& h, Collider2D*) {
    if (h.kind != "CollisionStay" || addedIn >= 0 || h.frame < 10) return;
    b->AddComponent<ContactLog>()->out = &added;
    addedIn = h.frame;
  };
  steps(20);
  ASSERT_GE(addedIn, 0);
  ASSERT_FALSE(added.empty());
  EXPECT_GT(added.front().frame, addedIn);  // not told of the report that was being delivered
  EXPECT_EQ(added.back().frame, engine().time.frameCount);

  engine().destroy(first);
  const size_t heardBefore = heard.size(), addedBefore = added.size();
  steps(10);
  EXPECT_EQ(heard.size(), heardBefore);  // the destroyed listener hears nothing, freed or not
  EXPECT_EQ(added.size(), addedBefore + 10);
}

TEST_F(ContactHandlers, ABusyBoxWhereHandlersDestroyAndSwitchOffEachOther) {
  engine().settings.gravity = {0, -15};
  box("Floor", {0, -0.5f}, {12, 1});
  box("Left", {-6.5f, 5}, {1, 12});
  box("Right", {6.5f, 5}, {1, 12});
  std::vector<GameObject*> balls;
  for (int i = 0; i < 40; ++i) {
    GameObject* b = ball("Ball" + std::to_string(i), {static_cast<float>(i % 10) - 4.5f, 1.0f + (i / 10) * 1.2f}, 0.4f);
    b->GetComponent<Rigidbody2D>()->velocity = {static_cast<float>((i * 7) % 5) - 2, 0};
    balls.push_back(b);
    int n = i;
    listen(b)->then = [n](const HeardContact& h, Collider2D* other) {
      GameObject& o = other->gameObject();
      if (o.name.rfind("Ball", 0) != 0) return;
      if (n % 3 == 0 && h.kind == "CollisionEnter") engine().destroy(&o);
      else if (n % 3 == 1 && h.kind == "CollisionStay") other->setEnabled(!other->enabled);
      else if (n % 3 == 2 && h.kind == "CollisionEnter") {
        other->attachedRigidbody()->isKinematic = !other->attachedRigidbody()->isKinematic;
        Physics2D::CircleCast(o.transform().position().xy(), 0.4f, {0, -1}, 3);
      }
    };
  }
  Ref<GameObject> late = balls[5];
  for (int i = 0; i < 150; ++i) {
    doubleSteps(1);
    if (i == 75 && late) engine().destroy(late.get());  // from outside any handler, too
  }
  EXPECT_GT(heard.size(), 100u);
  size_t left = 0;
  for (GameObject* o : engine().objects()) left += o->name.rfind("Ball", 0) == 0;
  EXPECT_LT(left, 40u);
}

}  // namespace
}  // namespace kestrane::test
