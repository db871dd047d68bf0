// Setting a body's velocity from the action's own velocity: once per entry, or worked out every
// frame and handed to the body every physics step.
#include <gtest/gtest.h>

#include "game/ball/set_velocity2d_kkk.h"
#include "game/machine_fixture.h"
#include "platform/physics2d/box_collider2d.h"

namespace kestrane {
namespace {

class SetVelocity2dkkkTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    ball = test::object("Ball");
    rb = body(ball, {9, 9});
    fsm = machine(ball);
    move = fsm->addState("Move");
    FsmState* idle = fsm->addState("Idle");
    fsm->setStartState(move);
    fsm->addGlobalTransition("MOVE", move);
    fsm->addGlobalTransition("IDLE", idle);
    action = test::addAction<SetVelocity2dkkk>(fsm, move);
    input = var<Vector3>(fsm, "input");
    impulse = var<Vector3>(fsm, "impulse");
    friction = var<float>(fsm, "friction");
    magnitude = var<float>(fsm, "magnitude", -1);
    cantMove = var<bool>(fsm, "cantMove");
    action->newVelocityFsm = FsmVector3::of(input);
    action->nextFrameForce = FsmVector3::of(impulse);
    action->Friction = FsmFloat::of(friction);
    action->velocityMagnitude = FsmFloat::of(magnitude);
    action->cantMove = FsmBool::of(cantMove);
  }
  GameObject* ball;
  Rigidbody2D* rb;
  Fsm* fsm;
  FsmState* move;
  SetVelocity2dkkk* action;
  Variable<Vector3>*input, *impulse;
  Variable<float>*friction, *magnitude;
  Variable<bool>* cantMove;
};

TEST_F(SetVelocity2dkkkTest, WithoutEveryFrameTheStoredVelocitySetsTheBodyOnceAndNothingIsRead) {
  action->Velocity = {1, 2, 7};
  rb->angularVelocity = 30;
  impulse->value = {5, 5, 5};
  input->value = {3, 3, 3};
  commit();
  fsm->begin();
  EXPECT_EQ(rb->velocity, (Vector2{1, 2}));
  EXPECT_EQ(rb->angularVelocity, 0);
  EXPECT_TRUE(action->Finished());
  EXPECT_EQ(impulse->value, (Vector3{5, 5, 5}));
  EXPECT_EQ(magnitude->value, -1);
  EXPECT_EQ(action->Velocity, (Vector3{1, 2, 7}));
}

TEST_F(SetVelocity2dkkkTest, FirstEntryUsesTheStoredVelocityALaterOneTheLastFrameUpdate) {
  action->everyFrame = true;
  action->Velocity = {1, 0, 0};
  input->value = {0, 3, 0};
  frames(1);  // entry, no physics step yet at 60 frames a second, then the frame update
  EXPECT_EQ(rb->velocity, (Vector2{1, 0}));
  EXPECT_EQ(action->Velocity, (Vector3{0, 3, 0}));
  fsm->SendEvent("IDLE");
  rb->velocity = {5, 5};
  input->value = {7, 7, 0};
  fsm->SendEvent("MOVE");
  EXPECT_EQ(rb->velocity, (Vector2{0, 3}));
}

TEST_F(SetVelocity2dkkkTest, CantMovePinsTheBodyWhileTheMagnitudeShowsTheSpeedAfterFriction) {
  action->everyFrame = true;
  input->value = {3, 4, 0};
  friction->value = 1;
  cantMove->value = true;
  frames(3);
  EXPECT_EQ(rb->velocity, Vector2{});
  EXPECT_EQ(action->Velocity, Vector3{});
  EXPECT_NEAR(magnitude->value, 5 - 1.0f / 60, 1e-5);
}

TEST_F(SetVelocity2dkkkTest, NoFrictionToSpeakOfKeepsTheFlattenedSumOfInputAndImpulse) {
  action->everyFrame = true;
  for (float f : {0.0f, -2.0f}) {
    friction->value = f;
    input->value = {3, 0, 9};
    impulse->value = {0, 4, 0};
    frames(1);
    EXPECT_EQ(action->Velocity, (Vector3{3, 4, 0})) << f;
    EXPECT_EQ(magnitude->value, 5) << f;
    EXPECT_EQ(impulse->value, Vector3{}) << f;
  }
  action->Friction = FsmFloat::none();
  impulse->value = {0, 4, 0};
  frames(1);
  EXPECT_EQ(action->Velocity, (Vector3{3, 4, 0}));
}

TEST_F(SetVelocity2dkkkTest, WithoutABodyTheImpulseIsStillConsumedEveryFrame) {
  engine().destroy(rb);
  action->everyFrame = true;
  input->value = {1, 0, 0};
  impulse->value = {0, 2, 0};
  frames(1);
  EXPECT_EQ(impulse->value, Vector3{});
  EXPECT_EQ(action->Velocity, (Vector3{1, 2, 0}));
  impulse->value = {0, 3, 0};
  frames(2);  // each of these frames holds a physics step, which finds no body either
  EXPECT_EQ(impulse->value, Vector3{});
  EXPECT_EQ(engine().log.count("Missing component: Rigidbody2D on: Ball"), 3u);  // entry and two steps
}

TEST_F(SetVelocity2dkkkTest, EveryPhysicsStepOfAFrameGivesTheBodyTheSameVelocity) {
  // Damping would slow the body in the second step of the frame if the action set it only once.
  engine().application.targetFrameRate = 20;
  rb->drag = 10;
  action->everyFrame = true;
  input->value = {2, 0, 0};
  frames(1);  // Update has computed (2, 0); nothing has reached the body yet
  frames(1);  // two physics steps of 0.02 s in a frame of 0.05 s
  EXPECT_EQ(rb->velocity, (Vector2{2, 0}));
}

TEST_F(SetVelocity2dkkkTest, OnlyTheLastFrameBeforeAPhysicsStepReachesTheBody) {
  engine().application.targetFrameRate = 200;  // one physics step every fourth frame
  action->everyFrame = true;
  input->value = {1, 0, 0};
  frames(1);
  impulse->value = {0, 5, 0};  // consumed by frame 2, overwritten by frame 3
  frames(3);                   // frame 4 steps with frame 3's velocity
  EXPECT_EQ(impulse->value, Vector3{});
  EXPECT_EQ(rb->velocity, (Vector2{1, 0}));
  frames(2);
  impulse->value = {0, 5, 0};  // consumed by frame 7, the last before the step of frame 8
  frames(2);
  EXPECT_EQ(rb->velocity, (Vector2{1, 5}));
}

TEST_F(SetVelocity2dkkkTest, CollisionReactionReflectsTheBodysDirectionButNoContactReachesItByItself) {
  GameObject* wall = test::object("Wall");
  auto* box = wall->AddComponent<BoxCollider2D>();
  auto* stored = var<Ref<GameObject>>(fsm, "stored");
  auto* storedForce = var<float>(fsm, "storedForce");
  auto* force = var<Vector3>(fsm, "force");
  auto* push = var<Vector3>(fsm, "push");
  action->storeCollider = FsmGameObject::of(stored);
  action->storeForce = FsmFloat::of(storedForce);
  action->force = FsmVector3::of(force);
  action->otherBallForce = FsmVector3::of(push);
  commit();
  fsm->begin();
  rb->velocity = {3, -4};
  Collision2D c;
  c.collider = box;
  c.gameObject = wall;
  c.relativeVelocity = {0, 2};
  c.contacts[0].normal = {0, 1};
  c.contactCount = 1;
  reportContact(*fsm, ContactKind2D::CollisionEnter, contactOf(c));  // the machine was never asked for collisions
  EXPECT_EQ(stored->value.get(), nullptr);
  action->CollisionEnter2D(c);
  EXPECT_EQ(stored->value.get(), wall);
  EXPECT_EQ(storedForce->value, 2);
  EXPECT_NEAR(force->value.x, 3, 1e-5);
  EXPECT_NEAR(force->value.y, 4, 1e-5);
  EXPECT_NEAR(action->Velocity.x, 0.6f, 1e-6);
  EXPECT_NEAR(action->Velocity.y, 0.8f, 1e-6);
  EXPECT_EQ(push->value, (Vector3{0, -5, 0}));
}

}  // namespace
}  // namespace kestrane
