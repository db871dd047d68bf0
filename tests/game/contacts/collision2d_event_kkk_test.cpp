// Collision events filtered by tag: what is stored, the bounce vectors, and which kinds count.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/contacts/collision2d_event_kkk.h"
#include "game/machine_fixture.h"
#include "platform/physics2d/box_collider2d.h"

namespace kestrane {
namespace {

// Drives a collision action on a ball's machine with hand-made contacts and checks which parties
// count, what is stored and how a velocity bounces. SetUp ties the action's inputs and outputs to
// machine variables, so a test sets variables, calls start(), passes contacts to reportContact and
// reads the variables back. An accepted contact sends HIT, which the trace hook counts. The last
// test builds machines of its own and asks only which tags they hear from.
class Collision2dEventkkkTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    ball = test::object("Ball");
    ball->tag = "Ball";
    wall = test::object("Wall");
    wall->tag = "Wall";
    box = wall->AddComponent<BoxCollider2D>();
    fsm = machine(ball);
    listen = fsm->addState("Listen");
    // HIT leads back into the same state, so the action is listening again after each accepted
    // contact and one machine can take a whole table of cases.
    fsm->addTransition(listen, "HIT", listen);
    action = test::addAction<Collision2dEventkkk>(fsm, listen);
    stored = var<Ref<GameObject>>(fsm, "stored");
    storedForce = var<float>(fsm, "storedForce", -1);
    velocity = var<Vector3>(fsm, "velocity");
    // No bounce in these tests yields (7, 7, 7), so finding it afterwards proves that the action
    // left force and push unwritten.
    force = var<Vector3>(fsm, "force", {7, 7, 7});
    push = var<Vector3>(fsm, "push", {7, 7, 7});
    action->sendEvent = FsmEvent::named("HIT");
    action->storeCollider = FsmGameObject::of(stored);
    action->storeForce = FsmFloat::of(storedForce);
    action->VelocityFsm = FsmVector3::of(velocity);
    action->force = FsmVector3::of(force);
    action->otherBallForce = FsmVector3::of(push);
    // Reset here as well as in the declaration, because one test calls SetUp again inside its loop
    // and expects the count to start from 0.
    events = 0;
    engine().trace = [this](const std::string&) { ++events; };
  }
  // Kept apart from SetUp so that a test can first change the contact kind, the tag or the
  // variable bindings the machine starts with.
  void start() {
    commit();
    fsm->begin();
  }
  // Builds a record with one contact point. The party defaults to the wall, and gameObject is the
  // collider's own object until a test overwrites it.
  Collision2D record(Vector2 normal, Vector2 relative = {}, Collider2D* other = nullptr) {
    Collision2D c;
    c.collider = other ? other : box;
    c.gameObject = &c.collider->gameObject();
    c.relativeVelocity = relative;
    c.contacts[0].normal = normal;
    c.contactCount = 1;
    return c;
  }
  GameObject *ball, *wall;
  BoxCollider2D* box;
  Fsm* fsm;
  FsmState* listen;
  Collision2dEventkkk* action;
  Variable<Ref<GameObject>>* stored;
  Variable<float>* storedForce;
  Variable<Vector3>*velocity, *force, *push;
  int events = 0;
};

TEST_F(Collision2dEventkkkTest, EnterStoresThePartyAndSpeedThenBouncesOffTheNormal) {
  // The velocity is mirrored at the normal: (3, -4) against (0, 1) has a dot product of -4, so y
  // becomes -4 + 2 * 4 = 4. The push runs against the normal with the length of the velocity, here
  // 5, giving (0, -5).
  struct Case {
    Vector3 velocity;
    Vector2 normal;
    Vector3 force, push;
  } cases[] = {
      {{3, -4, 0}, {0, 1}, {3, 4, 0}, {0, -5, 0}},
      {{0, 0, 0}, {0, 1}, {0, 0, 0}, {0, 0, 0}},
      {{-2, 0, 0}, {1, 0}, {2, 0, 0}, {-2, 0, 0}},
      // z passes through the reflection and counts in the length; the push stays flat
      {{3, -4, 2}, {0, 1}, {3, 4, 2}, {0, -std::sqrt(29.0f), 0}},
  };
  start();
  for (const Case& c : cases) {
    velocity->value = c.velocity;
    int before = events;
    // The relative velocity (6, 8) has length 10, which is the stored force whatever the ball's
    // own velocity is.
    reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(record(c.normal, {6, 8})));
    EXPECT_EQ(events, before + 1);
    EXPECT_EQ(stored->value.get(), wall);
    EXPECT_EQ(storedForce->value, 10);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR((&force->value.x)[i], (&c.force.x)[i], 1e-5) << i;
      EXPECT_NEAR((&push->value.x)[i], (&c.push.x)[i], 1e-5) << i;
    }
  }
}

TEST_F(Collision2dEventkkkTest, PushTakesTheLengthOfTheNewVelocityWhenForceIsTheVelocity) {
  // Input and output now share one variable, so the reflected (3, 4) replaces (3, -4) in place and
  // the push must still come out with length 5.
  action->force = FsmVector3::of(velocity);
  velocity->value = {3, -4, 0};
  start();
  reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(record({0, 1})));
  EXPECT_NEAR(velocity->value.y, 4, 1e-5);
  EXPECT_NEAR(push->value.y, -5, 1e-5);
}

TEST_F(Collision2dEventkkkTest, TagNoneOrEmptyAcceptsEveryPartyOtherwiseOnlyTheExactTag) {
  struct Case {
    bool none;
    const char* tag;
    bool counts;
  } cases[] = {{true, "", true}, {false, "", true}, {false, "Wall", true}, {false, "Ball", false}, {false, "wall", false}};
  start();
  for (const Case& c : cases) {
    // The tag is replaced while the machine runs, so each contact has to be judged by the tag held
    // at that moment. The comparison is case-sensitive: "wall" does not match "Wall".
    action->collideTag = c.none ? FsmString::none() : FsmString(c.tag);
    int before = events;
    reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(record({0, 1})));
    EXPECT_EQ(events - before, c.counts ? 1 : 0) << c.tag;
  }
}

TEST_F(Collision2dEventkkkTest, EachKindAnswersOnlyItsOwnContactsAndOnlyEnterAndStayBounce) {
  struct Case {
    Collision2DType kind;
    bool bounces;
  } cases[] = {{Collision2DType::CollisionEnter2D, true},
               {Collision2DType::CollisionStay2D, true},
               {Collision2DType::CollisionExit2D, false},
               {Collision2DType::ParticleCollision, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Each kind needs a fresh machine, since the kind is chosen before start() and the outputs
    // must be back at their marker values.
    SetUp();
    action->collision = c.kind;
    velocity->value = {3, -4, 0};
    start();
    Collision2D r = record({0, 1}, {3, 4});
    // The machine delivers only the kind the action asked for; the handlers check it too.
    reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(r));
    reportContact(*fsm, ContactKind2D::CollisionStay, contactOf(r));
    reportContact(*fsm, ContactKind2D::CollisionExit, contactOf(r));
    reportContact(*fsm, ContactKind2D::Particle, particleContactOf(wall));
    action->CollisionEnter2D(r);
    action->CollisionStay2D(r);
    action->CollisionExit2D(r);
    action->ParticleCollision(wall);
    // One event comes from the contact delivered through the machine and one from the direct
    // handler call; the other three kinds add nothing on either route.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(stored->value.get(), wall);
    // A particle contact brings only the other object and no relative velocity, so 0 is stored;
    // the other kinds store the length of (3, 4).
    EXPECT_EQ(storedForce->value, c.kind == Collision2DType::ParticleCollision ? 0 : 5);
    EXPECT_EQ(force->value, c.bounces ? (Vector3{3, 4, 0}) : (Vector3{7, 7, 7}));
    EXPECT_EQ(push->value, c.bounces ? (Vector3{0, -5, 0}) : (Vector3{7, 7, 7}));
  }
}

TEST_F(Collision2dEventkkkTest, ParticleCollisionsTestTheTagOfTheOtherObjectItself) {
  action->collision = Collision2DType::ParticleCollision;
  action->collideTag = FsmString("Wall");
  start();
  reportContact(*fsm, ContactKind2D::Particle, particleContactOf(ball));
  EXPECT_EQ(events, 0);
  reportContact(*fsm, ContactKind2D::Particle, particleContactOf(wall));
  EXPECT_EQ(events, 1);
}

TEST_F(Collision2dEventkkkTest, RecordWithoutAContactPointStoresThePartyButSendsNoStaleBounce) {
  velocity->value = {3, -4, 0};
  start();
  Collision2D c = record({0, 1}, {3, 4});
  // The first slot still holds the normal (0, 1), so only the count says that there is no contact
  // point. Party and speed are stored regardless, but neither a bounce nor an event follows.
  c.contactCount = 0;
  reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(c));
  EXPECT_EQ(stored->value.get(), wall);
  EXPECT_EQ(storedForce->value, 5);
  EXPECT_EQ(force->value, (Vector3{7, 7, 7}));
  EXPECT_EQ(events, 0);
}

TEST_F(Collision2dEventkkkTest, TagIsReadFromTheCollidersObjectWhileThePartyIsTheBodysObject) {
  GameObject* cart = test::object("Cart");
  GameObject* bumper = test::object("Bumper", cart);
  bumper->tag = "Wall";  // the cart itself is untagged
  auto* bumperBox = bumper->AddComponent<BoxCollider2D>();
  action->collideTag = FsmString("Wall");
  start();
  Collision2D c = record({0, 1}, {}, bumperBox);
  // Stands for a collider on a child of the object that carries the body. Testing the tag on the
  // cart would refuse this contact, and storing the collider's object would yield the bumper.
  c.gameObject = cart;
  reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(c));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(stored->value.get(), cart);
}

TEST_F(Collision2dEventkkkTest, APartyDestroyedEarlierInTheDispatchNoLongerCounts) {
  start();
  engine().destroy(wall);
  reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(record({0, 1})));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(stored->value.get(), nullptr);
}

// A tag typed in is the only party the machine needs to hear from; a tag in a variable may
// change, and no tag takes any party.
TEST_F(Collision2dEventkkkTest, TheMachineHearsOnlyFromPartiesOfATypedInTag) {
  struct Case {
    const char* what;
    // The setter also receives the machine, because the variable case has to create its tag
    // variable there.
    std::function<void(Collision2dEventkkk&, Fsm&)> tag;
    bool hearsBalls;
  } cases[] = {
      {"typed in", [](Collision2dEventkkk& a, Fsm&) { a.collideTag = std::string("Wall"); }, false},
      {"in a variable", [](Collision2dEventkkk& a, Fsm& m) { a.collideTag = FsmString::of(var<std::string>(&m, "tag", "Wall")); }, true},
      {"none", [](Collision2dEventkkk&, Fsm&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = test::object(std::string("Listener ") + c.what);
    Fsm* m = machine(o);
    auto* a = test::addAction<Collision2dEventkkk>(m, m->addState("Listen"));
    c.tag(*a, *m);
    // The machine is prepared but never begun: what it hears from is already settled before a
    // state is entered.
    m->prepare();
    EXPECT_TRUE(m->hearsFrom("Wall"));
    EXPECT_EQ(m->hearsFrom("Ball"), c.hearsBalls);
  }
}

}  // namespace
}  // namespace kestrane
