// Trigger contacts as events: the tag filter with its stay kind turned round, and the ball's
// bounce and proximity push off the point of contact.
#include <gtest/gtest.h>

#include "game/ball/ball_trigger_enter.h"
#include "game/contacts/trigge_trigger2d_event_kkk.h"
#include "game/machine_fixture.h"
#include "platform/physics2d/box_collider2d.h"

namespace kestrane {
namespace {

// Feeds 2D trigger contacts straight to a machine, with no physics step, and checks what two
// trigger actions store, compute and send. The base fixture sets up the ball that owns the
// machine, a floor tagged "Zone" and a stranger with no tag set; each derived fixture adds its
// action to the Listen state and binds its outputs to variables. Tests choose the kind and tag,
// call start(), then report contacts. SEEN leads back to Listen, so one machine can take several
// contacts in a row. Some tests call SetUp() again for each case to get fresh objects.
class TriggerActionTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    ball = test::object("Ball", nullptr, {0, 1, 0});
    ball->tag = "Ball";
    // A block whose top edge lies on y = 0: its point nearest to (0, y > 0) is the origin.
    floor = test::object("Floor", nullptr, {0, -0.5f, 0});
    floor->tag = "Zone";
    floorBox = floor->AddComponent<BoxCollider2D>();
    floorBox->size = {2, 1};
    stranger = test::object("Stranger", nullptr, {0, -5, 0});
    strangerBox = stranger->AddComponent<BoxCollider2D>();
    fsm = machine(ball);
    listen = fsm->addState("Listen");
    fsm->addTransition(listen, "SEEN", listen);
    stored = var<Ref<GameObject>>(fsm, "stored");
    // Needed although the member starts at 0: tests that loop over cases run SetUp() again on the
    // same fixture, and the count would carry over.
    events = 0;
    engine().trace = [this](const std::string&) { ++events; };
  }
  // Fields such as the listened kind are set before this call; a test that changes the tag later
  // does so to show that it is read at each contact.
  void start() {
    commit();
    fsm->begin();
  }
  GameObject *ball, *floor, *stranger;
  BoxCollider2D *floorBox, *strangerBox;
  Fsm* fsm;
  FsmState* listen;
  Variable<Ref<GameObject>>* stored;
  int events = 0;
};

class TriggeTrigger2dEventKKKTest : public TriggerActionTest {
 protected:
  void SetUp() override {
    TriggerActionTest::SetUp();
    action = test::addAction<TriggeTrigger2dEventKKK>(fsm, listen);
    action->sendEvent = FsmEvent::named("SEEN");
    action->storeCollider = FsmGameObject::of(stored);
  }
  // Turns the action's own kind into the matching contact kind, so a test can loop over kinds and
  // report the one it has just configured.
  void deliver(Trigger2DType kind, Collider2D* other) {
    switch (kind) {
      case Trigger2DType::TriggerEnter2D: reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(other)); break;
      case Trigger2DType::TriggerStay2D: reportContact(*fsm, ContactKind2D::TriggerStay, contactOf(other)); break;
      case Trigger2DType::TriggerExit2D: reportContact(*fsm, ContactKind2D::TriggerExit, contactOf(other)); break;
    }
  }
  TriggeTrigger2dEventKKK* action;
};

TEST_F(TriggeTrigger2dEventKKKTest, EnterAndExitStoreAndSendForTaggedPartiesOnly) {
  for (Trigger2DType kind : {Trigger2DType::TriggerEnter2D, Trigger2DType::TriggerExit2D}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // A fresh machine and action for each kind, so that stored is null and events is 0 again;
    // action then points to the new one.
    SetUp();
    action->trigger = kind;
    action->collideTag = FsmString("Zone");
    start();
    deliver(kind, strangerBox);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(stored->value.get(), nullptr);
    deliver(kind, floorBox);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(stored->value.get(), floor);
    // Other kinds are not this action's business.
    action->TriggerStay2D(floorBox);
    // The direct calls bypass the machine's own choice of kinds, so the action itself has to
    // ignore the two kinds it was not set to.
    if (kind == Trigger2DType::TriggerEnter2D) action->TriggerExit2D(floorBox);
    else action->TriggerEnter2D(floorBox);
    EXPECT_EQ(events, 1);
  }
}

// Both parties send, and the later one overwrites the earlier in stored.
TEST_F(TriggeTrigger2dEventKKKTest, EmptyTagLetsEveryPartyThrough) {
  action->collideTag = FsmString::none();
  start();
  reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(strangerBox));
  reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(floorBox));
  EXPECT_EQ(events, 2);
  EXPECT_EQ(stored->value.get(), floor);
}

// Staying splits the two effects: a party with the tag is stored without an event, while one
// without it sends an event on every report and leaves stored alone.
TEST_F(TriggeTrigger2dEventKKKTest, StayRecordsTaggedPartiesAndSendsForTheOthers) {
  action->trigger = Trigger2DType::TriggerStay2D;
  action->collideTag = FsmString("Zone");
  start();
  reportContact(*fsm, ContactKind2D::TriggerStay, contactOf(floorBox));
  EXPECT_EQ(stored->value.get(), floor);
  EXPECT_EQ(events, 0);
  reportContact(*fsm, ContactKind2D::TriggerStay, contactOf(strangerBox));
  reportContact(*fsm, ContactKind2D::TriggerStay, contactOf(strangerBox));
  EXPECT_EQ(events, 2);
  EXPECT_EQ(stored->value.get(), floor);  // the untagged party is not stored
}

// Without a tag each party counts as matching, so it is stored, and nobody is left to send for.
TEST_F(TriggeTrigger2dEventKKKTest, StayWithoutATagNeverSends) {
  action->trigger = Trigger2DType::TriggerStay2D;
  action->collideTag = FsmString("");
  start();
  reportContact(*fsm, ContactKind2D::TriggerStay, contactOf(strangerBox));
  EXPECT_EQ(stored->value.get(), stranger);
  reportContact(*fsm, ContactKind2D::TriggerStay, contactOf(floorBox));
  EXPECT_EQ(stored->value.get(), floor);
  EXPECT_EQ(events, 0);
}

// The body sits on the cart, but the flag holds the collider and is the one stored. The flag also
// passes with the action's tag left as it started.
TEST_F(TriggeTrigger2dEventKKKTest, TheStoredObjectCarriesTheColliderEvenUnderABodyOnItsParent) {
  GameObject* cart = test::object("Cart");
  body(cart);
  GameObject* flag = test::object("Flag", cart);
  auto* flagBox = flag->AddComponent<BoxCollider2D>();
  start();
  reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(flagBox));
  EXPECT_EQ(stored->value.get(), flag);
}

// The three output vectors start at (7, 7, 7), a value no case here produces, so a test can tell
// "left alone" from "written as zero".
class BallTriggerEnterTest : public TriggerActionTest {
 protected:
  void SetUp() override {
    TriggerActionTest::SetUp();
    action = test::addAction<BallTriggerEnter>(fsm, listen);
    velocity = var<Vector3>(fsm, "velocity");
    force = var<Vector3>(fsm, "force", {7, 7, 7});
    push = var<Vector3>(fsm, "push", {7, 7, 7});
    closest = var<Vector3>(fsm, "closest", {7, 7, 7});
    action->sendEvent = FsmEvent::named("SEEN");
    action->storeCollider = FsmGameObject::of(stored);
    action->VelocityFsm = FsmVector3::of(velocity);
    action->force = FsmVector3::of(force);
    action->otherBallForce = FsmVector3::of(push);
    action->closestPointx = FsmVector3::of(closest);
  }
  static void expectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
    EXPECT_NEAR(got.z, want.z, 1e-5);
  }
  BallTriggerEnter* action;
  Variable<Vector3>*velocity, *force, *push, *closest;
};

// The velocity is mirrored along the line from the ball's centre to the nearest point, and the
// push runs along that line at the ball's speed. In the worked example the direction is (0, -1,
// 0), so (3, -4, 0) becomes (3, 4, 0) and the push is 5 long, straight down. With the centre
// inside the block the nearest point is the centre itself: the velocity passes through unchanged
// and the push is zero.
TEST_F(BallTriggerEnterTest, EnterReflectsOffThePointOfContactAndPushesTheOtherAlongIt) {
  struct Case {
    const char* what;
    Vector3 centre, velocity;
    Vector3 closest, force, push;
  } cases[] = {
      {"worked example", {0, 1, 0}, {3, -4, 0}, {0, 0, 0}, {3, 4, 0}, {0, -5, 0}},
      {"at rest", {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"centre inside: no direction", {0.5f, -0.5f, 0}, {3, -4, 0}, {0.5f, -0.5f, 0}, {3, -4, 0}, {0, 0, 0}},
      // The centre's z takes part: D = C − P = (0, −1, −1).
      {"centre off the plane", {0, 1, 1}, {3, -4, 0}, {0, 0, 0}, {3, 0, 4}, {0, -3.5355339f, -3.5355339f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ball->transform().setPosition(c.centre);
    velocity->value = c.velocity;
    action->collideTag = FsmString("Zone");
    start();
    reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(floorBox));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(stored->value.get(), floor);
    expectNear(closest->value, c.closest);
    expectNear(force->value, c.force);
    expectNear(push->value, c.push);
  }
}

// Input and output share one variable here, so the reflected velocity overwrites the one it came
// from. Mirroring keeps the length at 5, hence a push of (0, -5, 0).
TEST_F(BallTriggerEnterTest, EnterWithForceAsTheVelocityPushesAtTheNewLength) {
  action->force = FsmVector3::of(velocity);
  velocity->value = {3, -4, 0};
  start();
  reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(floorBox));
  expectNear(velocity->value, {3, 4, 0});
  expectNear(push->value, {0, -5, 0});
}

// At 0.15 from the floor the push is 0.0005 upwards; at 0.2 it is already zero, and it stays zero
// further out. One machine runs through all cases, so the zero after the first case shows that
// push is overwritten and not left standing.
TEST_F(BallTriggerEnterTest, StayPushesAwayFromThePointOfContactWithinReach) {
  struct Case {
    Vector3 centre;
    Vector3 push;
  } cases[] = {
      {{0, 0.15f, 0}, {0, 0.0005f, 0}},
      {{0, 0.2f, 0}, {0, 0, 0}},
      {{0, 3, 0}, {0, 0, 0}},
      {{0.5f, -0.5f, 0}, {0, 0, 0}},  // inside: no direction to push in
  };
  action->trigger = Trigger2DType::TriggerStay2D;
  velocity->value = {3, -4, 0};
  start();
  for (const Case& c : cases) {
    ball->transform().setPosition(c.centre);
    reportContact(*fsm, ContactKind2D::TriggerStay, contactOf(floorBox));
    expectNear(push->value, c.push);
  }
  // One event per report, including the three with no push.
  EXPECT_EQ(events, 4);
  EXPECT_EQ(force->value, (Vector3{7, 7, 7}));  // untouched by staying
  EXPECT_EQ(closest->value, (Vector3{7, 7, 7}));
}

// The velocity is not zero, so a bounce worked out by mistake would show up in the three vectors,
// which must keep their 7s.
TEST_F(BallTriggerEnterTest, ExitOnlyStoresTheOtherAndSends) {
  action->trigger = Trigger2DType::TriggerExit2D;
  velocity->value = {3, -4, 0};
  start();
  reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(floorBox));  // not the listened kind: the machine does not deliver it
  action->TriggerEnter2D(floorBox);  // and the handler ignores it
  EXPECT_EQ(events, 0);
  reportContact(*fsm, ContactKind2D::TriggerExit, contactOf(floorBox));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(stored->value.get(), floor);
  EXPECT_EQ(force->value, (Vector3{7, 7, 7}));
  EXPECT_EQ(push->value, (Vector3{7, 7, 7}));
  EXPECT_EQ(closest->value, (Vector3{7, 7, 7}));
}

TEST_F(BallTriggerEnterTest, TagFilterCountsOnlyTheTaggedCollidersObject) {
  action->collideTag = FsmString("Zone");
  start();
  reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(strangerBox));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(force->value, (Vector3{7, 7, 7}));
  // Changed while the machine is running: the same stranger that was just refused now counts, so
  // the filter is read at contact time and not fixed at the start.
  action->collideTag = FsmString::none();
  reportContact(*fsm, ContactKind2D::TriggerEnter, contactOf(strangerBox));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(stored->value.get(), stranger);
}

}  // namespace
}  // namespace kestrane
