// Contacts reach the game after each step: enter, stay and exit, for collisions and triggers,
// as each party sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/fsm/tag_test.h"
#include "platform/physics2d/contact_pairs.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/polygon_collider2d.h"

namespace kestrane::test {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, EachPartyHearsEnterWithItsOwnNormalThenStayEveryStepThenExit) {
  GameObject* floor = box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 2});
  listen(floor);
  listen(b);
  steps(60);
  const HeardContact* ballEnter = first("Ball", "CollisionEnter");
  const HeardContact* floorEnter = first("Floor", "CollisionEnter");
  ASSERT_TRUE(ballEnter && floorEnter);
  EXPECT_EQ(count("Ball", "CollisionEnter"), 1u);
  EXPECT_EQ(ballEnter->collider, "Floor");
  EXPECT_EQ(floorEnter->collider, "Ball");
  // From the other party towards the receiver.
  expectNear(ballEnter->normal, {0, 1});
  expectNear(floorEnter->normal, {0, -1});
  EXPECT_GE(ballEnter->points, 1u);
  // The ball fell 1.5 units: it met the floor at about sqrt(2 g h).
  EXPECT_NEAR(ballEnter->relativeVelocity.y, 5.42f, 0.3f);
  EXPECT_NEAR(floorEnter->relativeVelocity.y, -ballEnter->relativeVelocity.y, 1e-5f);
  // One stay per step after the enter.
  size_t stays = count("Ball", "CollisionStay");
  EXPECT_EQ(stays, static_cast<size_t>(60 - ballEnter->frame));
  EXPECT_EQ(count("Floor", "CollisionStay"), stays);

  b->transform().setPosition({0, 5, 0});
  steps(1);
  EXPECT_EQ(count("Ball", "CollisionExit"), 1u);
  EXPECT_EQ(count("Floor", "CollisionExit"), 1u);
  EXPECT_EQ(count("Ball", "CollisionStay"), stays);
}

TEST_F(Contacts, StayGoesOnWhileTheBodiesSleep) {
  box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 0.5f});
  listen(b);
  steps(200);
  ASSERT_TRUE(b->GetComponent<Rigidbody2D>()->IsSleeping());
  size_t before = count("Ball", "CollisionStay");
  steps(10);
  EXPECT_EQ(count("Ball", "CollisionStay"), before + 10);
}

// Pairs nobody hears of are not followed. A listener that arrives while they touch hears their
// stays from the next step on, then their exit, and no enter: for a plain contact, a trigger,
// and a pair that touches through two fixtures (an edge's two segments under the ball), whose
// exit comes once, when the last of them parts.
TEST_F(Contacts, AListenerThatArrivesDuringAContactHearsItsStaysThenItsExit) {
  struct Case {
    const char* name;
    std::function<void(const std::string& n, float x)> build;  // a floor under a ball named "Ball" + n
    const char* stay;
    const char* exit;
  };
  const Case cases[] = {
      {"collision", [](const std::string& n, float x) { box("Floor" + n, {x, -0.5f}, {4, 1}); }, "CollisionStay",
       "CollisionExit"},
      {"trigger",
       [](const std::string& n, float x) {
         GameObject* zone = box("Floor" + n, {x, 0.5f}, {4, 3});
         zone->GetComponent<BoxCollider2D>()->isTrigger = true;
         box("Under" + n, {x, -1.5f}, {4, 1});
       },
       "TriggerStay", "TriggerExit"},
      {"two fixtures",
       [](const std::string& n, float x) {
         GameObject* floor = object("Floor" + n, nullptr, {x, 0});
         floor->AddComponent<EdgeCollider2D>()->points = {{-2, 0.2f}, {0, 0}, {2, 0.2f}};
       },
       "CollisionStay", "CollisionExit"},
  };
  std::vector<GameObject*> balls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    const float x = 10.0f * static_cast<float>(i);
    cases[i].build(n, x);
    balls.push_back(ball("Ball" + n, {x, 0.5f}));
  }
  GameObject* heardBall = ball("Heard", {-10, 0.5f});
  box("HeardFloor", {-10, -0.5f}, {4, 1});
  listen(heardBall);
  steps(20);
  EXPECT_EQ(Physics2DWorld::instance().contacts().pairCount(), 1u) << "only the heard pair is followed";

  // What ball i heard of its floor.
  auto of = [&](size_t i, const std::string& kind) {
    return static_cast<size_t>(std::count_if(heard.begin(), heard.end(), [&](const HeardContact& h) {
      return h.receiver == "Ball" + std::to_string(i) && h.collider == "Floor" + std::to_string(i) && h.kind == kind;
    }));
  };
  auto enters = [&](size_t i) { return of(i, "CollisionEnter") + of(i, "TriggerEnter"); };
  for (size_t i = 0; i < std::size(cases); ++i) listen(balls[i]);
  steps(5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(of(i, cases[i].stay), 5u);
    EXPECT_EQ(enters(i), 0u);
    EXPECT_EQ(of(i, cases[i].exit), 0u);
    balls[i]->transform().setPosition({10.0f * static_cast<float>(i), 5, 0});
  }
  steps(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(of(i, cases[i].exit), 1u);
    EXPECT_EQ(of(i, cases[i].stay), 5u);
  }
  steps(60);  // they fall back: heard from the beginning this time
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(enters(i), 1u);
    EXPECT_EQ(of(i, cases[i].exit), 1u);
  }
}

// A listener that acts only on contacts with parties tagged "Wall".
class WallLog : public ContactLog {
 public:
  WallLog() {
    const std::string wall = "Wall";
    hearNoParty();
    hearParty(&wall);
  }
};

// A pair none of whose listeners acts on the other side's tag is not followed: the ball that
// hears walls only is told of the floor, not of the ball beside it.
TEST_F(Contacts, PairsWithoutAPartyOfAHeardTagAreNotFollowed) {
  box("Floor", {0, -0.5f}, {10, 1})->tag = "Wall";
  GameObject* a = ball("A", {0, 0.5f});
  ball("B", {0.95f, 0.5f});
  a->AddComponent<WallLog>()->out = &heard;
  steps(1);
  EXPECT_EQ(Physics2DWorld::instance().contacts().pairCount(), 1u);
  steps(5);
  ASSERT_EQ(count("A", "CollisionEnter"), 1u);
  EXPECT_EQ(first("A", "CollisionEnter")->collider, "Floor");
}

// A listener that acts on collision enters alone, until told to act on every kind.
class EnterLog : public ContactLog {
 public:
  EnterLog() { setHeard(kCollisionEnter); }
  void hearEverything() { setHeard(kEveryContact); }
};

// Which kinds a followed pair's listeners act on is kept between steps: a change of who listens
// while the pair touches (the kinds a listener acts on, a listener added to either party)
// counts from the next report on.
TEST_F(Contacts, StaysOfAFollowedPairReachListenersThatStartActingOnThem) {
  struct Case {
    const char* name;
    std::function<void(GameObject* floor, EnterLog* log)> change;
    bool floorHears;  // else the ball's own listener
  };
  const Case cases[] = {
      {"the listener's kinds", [](GameObject*, EnterLog* log) { log->hearEverything(); }, false},
      {"a listener on the other party", [this](GameObject* floor, EnterLog*) { listen(floor); }, true},
  };
  std::vector<std::pair<std::string, std::string>> names;
  std::vector<GameObject*> floors;
  std::vector<EnterLog*> logs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    const float x = 20.0f * static_cast<float>(i);
    floors.push_back(box("Floor" + n, {x, -0.5f}, {10, 1}));
    logs.push_back(ball("Ball" + n, {x, 0.3f}, 0.25f)->AddComponent<EnterLog>());
    logs.back()->out = &heard;
    names.push_back({"Floor" + n, "Ball" + n});
  }
  steps(10);
  // One change at a time, so that no case's change stands in for another's.
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(count(names[i].second, "CollisionEnter"), 1u);
    ASSERT_EQ(count(names[i].second, "CollisionStay"), 0u);
    cases[i].change(floors[i], logs[i]);
    steps(5);
    EXPECT_EQ(count(cases[i].floorHears ? names[i].first : names[i].second, "CollisionStay"), 5u) << cases[i].name;
  }
}

TEST_F(Contacts, TriggersCarryOnlyTheOtherCollider) {
  engine().settings.gravity = {0, 0};
  GameObject* zone = box("Zone", {0, 0}, {2, 2});
  zone->GetComponent<BoxCollider2D>()->isTrigger = true;
  GameObject* b = ball("Ball", {-3, 0}, 0.25f);
  b->GetComponent<Rigidbody2D>()->velocity = {5, 0};
  listen(zone);
  listen(b);
  steps(60);
  EXPECT_EQ(count("Ball", "TriggerEnter"), 1u);
  EXPECT_EQ(count("Zone", "TriggerEnter"), 1u);
  EXPECT_EQ(first("Zone", "TriggerEnter")->collider, "Ball");
  EXPECT_EQ(count("Ball", "TriggerExit"), 1u);
  // Inside for 2.5 units at 5 per second: about 25 steps, less the enter step.
  EXPECT_NEAR(static_cast<float>(count("Ball", "TriggerStay")), 24, 2);
  EXPECT_EQ(count("Ball", "CollisionEnter"), 0u);
  // The ball went straight through.
  EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity.x, 5, 1e-4f);
}

TEST_F(Contacts, SeveralFixturesOfOneColliderMakeOneContact) {
  // A ball resting on the joint of two edge segments touches both: one contact for the game,
  // one stay per step, carrying the points of both.
  GameObject* ground = object("Ground", nullptr, {0, 0, 0});
  ground->AddComponent<EdgeCollider2D>()->points = {{-1, 0}, {0, 0}, {1, 0}};
  GameObject* b = ball("Ball", {0, 0.25f}, 0.25f);
  listen(b);
  steps(20);
  EXPECT_EQ(count("Ball", "CollisionEnter"), 1u);
  EXPECT_EQ(count("Ball", "CollisionStay"), 19u);
  EXPECT_EQ(heard.back().points, 2u);

  // Rolling about inside a cup made of three convex pieces, across their seams: one enter, and
  // no exit from the cup while the ball stays in it.
  heard.clear();
  GameObject* cup = object("Cup", nullptr, {20, 0, 0});
  cup->AddComponent<PolygonCollider2D>()->points = {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f},
                                                   {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}};
  b->transform().setPosition({20, 0.76f, 0});
  b->GetComponent<Rigidbody2D>()->velocity = {6, 0};
  steps(150);
  auto withCup = [&](const std::string& kind) {
    size_t n = 0;
    for (const HeardContact& h : heard) n += h.kind == kind && h.collider == "Cup";
    return n;
  };
  EXPECT_EQ(withCup("CollisionEnter"), 1u);
  EXPECT_EQ(withCup("CollisionExit"), 0u);
  EXPECT_GT(withCup("CollisionStay"), 140u);
  EXPECT_NEAR(b->transform().position().x, 20, 1.5f);
}

TEST_F(Contacts, ChildColliderOfABodyOnItsParent) {
  // The other party's collider sits on a child, its body on the parent: the tag is the child's,
  // the record's other object is the parent, and the parent hears its child's contacts too.
  GameObject* floor = box("Floor", {0, -0.5f}, {10, 1});
  GameObject* parent = object("Crate", nullptr, {0, 2, 0});
  parent->tag = "Untagged";
  parent->AddComponent<Rigidbody2D>();
  GameObject* child = object("Bumper", parent, {0, -0.5f, 0});
  child->tag = "Wall";
  child->AddComponent<CircleCollider2D>()->radius = 0.5f;
  listen(floor);
  listen(parent);
  listen(child);
  steps(60);
  const HeardContact* f = first("Floor", "CollisionEnter");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->collider, "Bumper");
  EXPECT_EQ(f->otherObject, "Crate");
  EXPECT_EQ(count("Bumper", "CollisionEnter"), 1u);
  EXPECT_EQ(count("Crate", "CollisionEnter"), 1u);
  EXPECT_EQ(first("Crate", "CollisionEnter")->collider, "Floor");

  // The tag test on the record reads the collider's object.
  Collision2D seen;
  floor->GetComponent<ContactLog>()->then = [&](const HeardContact& h, Collider2D* other) {
    if (h.kind == "CollisionStay") {
      seen.collider = other;
    }
  };
  steps(1);
  ASSERT_TRUE(seen.collider);
  EXPECT_TRUE(TagTest("Wall", &seen.collider->gameObject()));
  EXPECT_FALSE(TagTest("Wall", parent));
}

TEST_F(Contacts, TurningIntoATriggerMidContactEndsTheCollisionAndStartsATrigger) {
  box("Floor", {0, -0.5f}, {10, 1});
  GameObject* b = ball("Ball", {0, 0.5f});
  listen(b);
  steps(5);
  b->GetComponent<CircleCollider2D>()->isTrigger = true;
  steps(2);
  EXPECT_EQ(count("Ball", "CollisionExit"), 1u);
  EXPECT_EQ(count("Ball", "TriggerEnter"), 1u);
}

TEST_F(Contacts, EachStepReportsPairByPairInTheOrderOfColliderIds) {
  box("Floor", {0, -0.5f}, {20, 1});
  std::vector<GameObject*> balls;
  for (int i = 0; i < 8; ++i) {
    // The balls made later start lower and land first, so they meet the floor against id order.
    balls.push_back(ball("Ball" + std::to_string(i), {static_cast<float>(7 - i) * 1.1f - 4, 3.5f - i * 0.3f}));
    listen(balls.back());
  }
  steps(80);
  auto idOf = [](const std::string& name) { return engine().find(name)->GetComponent<Collider2D>()->id(); };
  size_t checked = 0;
  for (size_t i = 1; i < heard.size(); ++i) {
    const HeardContact& p = heard[i - 1];
    const HeardContact& h = heard[i];
    if (p.frame != h.frame) continue;
    // Every pair here is a ball and the floor, made first: the ball's id decides.
    EXPECT_TRUE(idLess(idOf(p.receiver), idOf(h.receiver)) || p.receiver == h.receiver) << p.receiver << " " << h.receiver;
    ++checked;
  }
  EXPECT_GT(checked, 100u);
}

}  // namespace
}  // namespace kestrane::test
