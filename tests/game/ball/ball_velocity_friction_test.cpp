// The ball's body-driven velocity update: the order impulse, factor, flatten, friction, pin, and
// the one-shot inputs being consumed, with the worked numbers of the game's rules.
#include <gtest/gtest.h>

#include <optional>

#include "game/ball/ball_velocity_friction.h"
#include "game/machine_fixture.h"

namespace kestrane {
namespace {

class BallVelocityFrictionTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    ball = test::object("Ball");
    rb = body(ball, {3, 4});
    fsm = machine(ball);
    move = fsm->addState("Move");
    fsm->addTransition(move, "AGAIN", move);
    action = test::addAction<BallVelocityFriction>(fsm, move);
    impulse = var<Vector3>(fsm, "impulse");
    factor = var<float>(fsm, "factor", 1);
    friction = var<float>(fsm, "friction");
    speed = var<float>(fsm, "speed", -1);
    v2 = var<Vector2>(fsm, "v2", {9, 9});
    v3 = var<Vector3>(fsm, "v3", {9, 9, 9});
    noFriction = var<bool>(fsm, "noFriction");
    cantMove = var<bool>(fsm, "cantMove");
    action->nextFrameForce = FsmVector3::of(impulse);
    action->FloatToMultiply = FsmFloat::of(factor);
    action->Friction = FsmFloat::of(friction);
    action->speed = FsmFloat::of(speed);
    action->CurrentVelocityV2 = FsmVector2::of(v2);
    action->CurrentVelocityV3 = FsmVector3::of(v3);
    action->noFriction = FsmBool::of(noFriction);
    action->cantMove = FsmBool::of(cantMove);
  }
  // One update, by entering the state with a physics step's Δt.
  void update() {
    engine().time.deltaTime = 0.02f;
    if (!fsm->activeState()) {
      commit();
      fsm->begin();
    } else {
      fsm->SendEvent("AGAIN");
    }
  }
  GameObject* ball;
  Rigidbody2D* rb;
  Fsm* fsm;
  FsmState* move;
  BallVelocityFriction* action;
  Variable<Vector3>*impulse, *v3;
  Variable<float>*factor, *friction, *speed;
  Variable<Vector2>* v2;
  Variable<bool>*noFriction, *cantMove;
};

TEST_F(BallVelocityFrictionTest, WorkedExampleTakesFrictionTimesTheStepAwayAndStopsTheSpin) {
  friction->value = 5;
  rb->angularVelocity = 90;
  update();
  EXPECT_FLOAT_EQ(rb->velocity.x, 2.94f);
  EXPECT_FLOAT_EQ(rb->velocity.y, 3.92f);
  EXPECT_EQ(rb->angularVelocity, 0);
  EXPECT_FLOAT_EQ(speed->value, 4.9f);
  EXPECT_EQ(v2->value, rb->velocity);
  EXPECT_EQ(v3->value, (Vector3{rb->velocity.x, rb->velocity.y, 0}));
  EXPECT_TRUE(action->Finished());  // everyFrame off: one update per entry
}

TEST_F(BallVelocityFrictionTest, ImpulseGoesInBeforeTheFactorAndBothAreUsedOnce) {
  struct Case {
    const char* what;
    std::optional<float> factor;  // none: the parameter left unset
    Vector3 impulse;
    Vector2 first, second;        // body after the first update, and after a second from (3, 4)
  } cases[] = {
      {"factor 1 changes nothing", 1, {}, {3, 4}, {3, 4}},
      {"factor 2 doubles once", 2, {}, {6, 8}, {3, 4}},
      {"the factor scales the impulse", 2, {1, 0, 5}, {8, 8}, {3, 4}},
      {"a zero factor stops the ball once, impulse and all", 0, {1, 0, 0}, {0, 0}, {3, 4}},
      {"a none factor reads 0 the first time, then 1", std::nullopt, {1, 0, 0}, {0, 0}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.factor) factor->value = *c.factor;
    else action->FloatToMultiply = FsmFloat::none();
    impulse->value = c.impulse;
    update();
    EXPECT_EQ(rb->velocity, c.first);
    EXPECT_EQ(impulse->value, Vector3{});
    if (c.factor) {
      EXPECT_EQ(factor->value, 1);
    }
    EXPECT_EQ(v3->value.z, 0);  // flattened after the impulse
    rb->velocity = {3, 4};
    update();
    EXPECT_EQ(rb->velocity, c.second);
  }
}

TEST_F(BallVelocityFrictionTest, CantMoveStopsTheBodyButStillConsumesTheOneShotInputs) {
  friction->value = 1;
  cantMove->value = true;
  impulse->value = {1, 1, 0};
  factor->value = 3;
  rb->angularVelocity = 45;
  update();
  EXPECT_EQ(rb->velocity, Vector2{});
  EXPECT_EQ(rb->angularVelocity, 0);
  EXPECT_EQ(speed->value, 0);
  EXPECT_EQ(v2->value, Vector2{});
  EXPECT_EQ(v3->value, Vector3{});
  EXPECT_EQ(impulse->value, Vector3{});
  EXPECT_EQ(factor->value, 1);
}

TEST_F(BallVelocityFrictionTest, FrictionStopsWithoutReversingAndNoFrictionKeepsTheSpeed) {
  struct Case {
    float friction;
    bool noFriction;
    float speed;
  } cases[] = {{0, false, 5}, {-3, false, 5}, {250, false, 0}, {1000, false, 0}, {1000, true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.friction);
    rb->velocity = {3, 4};
    friction->value = c.friction;
    noFriction->value = c.noFriction;
    update();
    EXPECT_FLOAT_EQ(speed->value, c.speed);
    EXPECT_FLOAT_EQ(rb->velocity.magnitude(), c.speed);
  }
}

TEST_F(BallVelocityFrictionTest, EveryFrameRunsOnEnterAndInEveryPhysicsStep) {
  friction->value = 1;
  action->everyFrame = true;
  frames(3);  // entered in the first frame (Δt 1/60), then two physics steps of 0.02 s
  EXPECT_FALSE(action->Finished());
  EXPECT_NEAR(speed->value, 5 - 1.0f / 60 - 2 * 0.02f, 1e-5);
  EXPECT_NEAR(rb->velocity.magnitude(), speed->value, 1e-5);
}

TEST_F(BallVelocityFrictionTest, WithoutEveryFrameTheBodyIsLeftToThePhysicsAfterEntering) {
  friction->value = 1;
  frames(3);
  EXPECT_TRUE(action->Finished());
  EXPECT_NEAR(speed->value, 5 - 1.0f / 60, 1e-5);
  EXPECT_NEAR(rb->velocity.magnitude(), speed->value, 1e-5);  // no friction in the physics steps
}

TEST_F(BallVelocityFrictionTest, TargetWithoutBodyWarnsAtEachLookupAndConsumesNothing) {
  engine().destroy(rb);
  impulse->value = {0.75f, 1, 0};
  factor->value = 4;
  update();
  update();
  EXPECT_EQ(engine().log.count("Missing component: Rigidbody2D on: Ball"), 2u);
  EXPECT_EQ(impulse->value, (Vector3{0.75f, 1, 0}));
  EXPECT_EQ(factor->value, 4);
  EXPECT_EQ(speed->value, -1);
  // A body that turns up later is found by the next lookup.
  Rigidbody2D* later = body(ball);
  update();
  EXPECT_EQ(later->velocity, (Vector2{3, 4}));
  EXPECT_EQ(engine().log.count("Missing component"), 2u);
}

TEST_F(BallVelocityFrictionTest, TheBodyFollowsTheOwnerTargetToAnotherObject) {
  GameObject* other = test::object("Other");
  Rigidbody2D* otherBody = body(other, {0, 2});
  auto* target = var<Ref<GameObject>>(fsm, "target", ball);
  action->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(target)};
  update();
  EXPECT_EQ(speed->value, 5);
  target->set(other);
  rb->velocity = {0, 7};
  update();
  EXPECT_EQ(speed->value, 2);
  EXPECT_EQ(otherBody->velocity, (Vector2{0, 2}));
  EXPECT_EQ(rb->velocity, (Vector2{0, 7}));
  target->set(nullptr);  // no object: nothing happens, nothing is logged
  update();
  EXPECT_EQ(speed->value, 2);
  EXPECT_FALSE(engine().log.contains("Missing component"));
}

// The physics steps look up a target given by a variable at every step, also while it names the
// machine's own object, so that a step after it names another object again drives that one.
TEST_F(BallVelocityFrictionTest, EveryPhysicsStepLooksUpATargetOtherThanTheOwnObject) {
  GameObject* other = test::object("Other");
  Rigidbody2D* otherBody = body(other, {0, 2});
  auto* target = var<Ref<GameObject>>(fsm, "target", other);
  action->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(target)};
  action->everyFrame = true;
  friction->value = 1;
  frames(3);  // entered in the first frame (Δt 1/60), then two physics steps of 0.02 s
  EXPECT_NEAR(otherBody->velocity.magnitude(), 2 - 1.0f / 60 - 2 * 0.02f, 1e-5);
  EXPECT_NEAR(rb->velocity.magnitude(), 5, 1e-5);
  const float otherSpeed = otherBody->velocity.magnitude();
  target->set(ball);
  frames(3);
  const float ballSpeed = rb->velocity.magnitude();
  EXPECT_LT(ballSpeed, 5 - 0.01f);
  EXPECT_EQ(otherBody->velocity.magnitude(), otherSpeed);
  target->set(other);
  frames(3);
  EXPECT_LT(otherBody->velocity.magnitude(), otherSpeed - 0.01f);
  EXPECT_EQ(rb->velocity.magnitude(), ballSpeed);
  EXPECT_NEAR(speed->value, otherBody->velocity.magnitude(), 1e-5);
}

// A parameter without a variable keeps its value where the physics-step pass reads it: a
// constant typed in, assigned anew or written by the action's own code while the state runs is
// the one the next step uses, and a copy of it holds the value without taking the action's place.
TEST_F(BallVelocityFrictionTest, AConstantIsUsedAsWrittenWhileRunning) {
  action->everyFrame = true;
  action->Friction = 1.0f;
  frames(3);  // entered in the first frame (Δt 1/60), then two physics steps of 0.02 s
  EXPECT_NEAR(speed->value, 5 - 1.0f / 60 - 2 * 0.02f, 1e-5);
  action->Friction = 0.0f;
  const float before = speed->value;
  frames(3);
  EXPECT_EQ(speed->value, before);
  action->Friction.setValue(1000.0f);
  FsmFloat copy = action->Friction;
  EXPECT_EQ(copy.value(), 1000.0f);
  copy = 0.0f;
  copy.setValue(0.0f);
  frames(2);
  EXPECT_EQ(speed->value, 0);
  EXPECT_EQ(rb->velocity, Vector2{});
  EXPECT_EQ(action->type().dump(action)["Friction"], 1000.0f);
}

}  // namespace
}  // namespace kestrane
