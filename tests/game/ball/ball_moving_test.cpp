// The ball's per-frame velocity update, with the worked numbers of the game's rules.
#include <gtest/gtest.h>

#include "game/ball/ball_moving.h"
#include "platform/fsm/fsm.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Runs one frame of the ball's motion at a time and checks what the action publishes. All inputs
// and outputs are bound to variables of the ball's machine, so a test writes velocity, impulse,
// friction and the two flags, calls frame(), and reads the current velocity, its two vector2
// copies and the speed. The object stays staged until the first frame() call, which leaves time to
// change parameters before the machine starts.
class BallMovingTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine().application.targetFrameRate = 1;  // Δt = 1 s per frame keeps the numbers round
    // Lifts the cap on a frame's length above the one second used here, so that the step is not
    // cut short.
    engine().settings.maximumDeltaTime = 2;
    engine().beginStaging();
    fsm = test::object("Ball")->AddComponent<Fsm>();
    FsmState* s = fsm->addState("Move");
    action = fsm->addAction<BallMoving>(s);
    auto& v = fsm->variables;
    velocity = v.add<Vector3>("velocity");
    impulse = v.add<Vector3>("impulse");
    friction = v.add<float>("friction");
    speed = v.add<float>("speed");
    current = v.add<Vector3>("current");
    current2 = v.add<Vector2>("current2");
    v2 = v.add<Vector2>("v2");
    cantMove = v.add<bool>("cantMove");
    noFriction = v.add<bool>("noFriction");
    action->newVelocityFsm = FsmVector3::of(velocity);
    action->nextFrameForce = FsmVector3::of(impulse);
    action->Friction = FsmFloat::of(friction);
    action->velocityMagnitude = FsmFloat::of(speed);
    action->CurrentVelocityFsm = FsmVector3::of(current);
    action->CurrentVelocityFsmVector2 = FsmVector2::of(current2);
    action->VelocityV2 = FsmVector2::of(v2);
    action->cantMove = FsmBool::of(cantMove);
    action->noFriction = FsmBool::of(noFriction);
    action->everyFrame = true;
  }
  // The first call ends staging and brings the ball to life; later calls find it live and just run
  // a frame.
  void frame() {
    if (fsm->gameObject().staged()) {
      engine().endStaging();
      engine().commitStaged();
    }
    frames(1);
  }
  Fsm* fsm;
  BallMoving* action;
  Variable<Vector3>*velocity, *impulse, *current;
  Variable<float>*friction, *speed;
  Variable<Vector2>*current2, *v2;
  Variable<bool>*cantMove, *noFriction;
};

// z is dropped from both the velocity and the impulse, which leaves (3, 4) with length 5. Friction
// 1 over 1 s takes the speed to 4, and scaling by 4/5 gives (2.4, 3.2). The impulse is cleared
// even though it added nothing.
TEST_F(BallMovingTest, WorkedExampleDropsZThenTakesFrictionAway) {
  velocity->value = {3, 4, 7};
  impulse->value = {0, 0, 5};
  friction->value = 1;
  frame();
  EXPECT_FLOAT_EQ(current->value.x, 2.4f);
  EXPECT_FLOAT_EQ(current->value.y, 3.2f);
  EXPECT_EQ(current->value.z, 0);
  EXPECT_FLOAT_EQ(speed->value, 4);
  EXPECT_EQ(impulse->value, Vector3{});
  EXPECT_EQ(current2->value, (Vector2{current->value.x, current->value.y}));
  EXPECT_EQ(v2->value, current2->value);
}

// Each frame starts from the velocity variable, here zero, and not from the velocity published
// last. With the impulse cleared after frame one, the second frame has nothing to add.
TEST_F(BallMovingTest, ImpulseIsUsedOnce) {
  impulse->value = {1, 0, 0};
  frame();
  EXPECT_EQ(current->value, (Vector3{1, 0, 0}));
  frame();
  EXPECT_EQ(current->value, Vector3{});
}

TEST_F(BallMovingTest, FrictionNeverRaisesOrReversesTheSpeed) {
  struct Case {
    Vector3 velocity;
    float friction;
    bool noFriction;
    float speed;
  } cases[] = {
      {{3, 4, 0}, 0, false, 5},     // no friction
      {{3, 4, 0}, -2, false, 5},    // negative friction does nothing
      {{3, 4, 0}, 5, false, 0},     // friction × Δt equal to the speed stops it
      {{3, 4, 0}, 100, false, 0},   // more than the speed: stops, never reverses
      {{0, 0, 0}, 3, false, 0},     // rest stays rest, no division
      {{3, 4, 0}, 100, true, 5},    // noFriction keeps the speed exactly
  };
  // The rows share one running machine, so each sets all three inputs again; the impulse stays
  // zero throughout.
  for (const Case& c : cases) {
    velocity->value = c.velocity;
    friction->value = c.friction;
    noFriction->value = c.noFriction;
    frame();
    EXPECT_FLOAT_EQ(speed->value, c.speed) << c.friction;
    EXPECT_FLOAT_EQ(current->value.magnitude(), c.speed) << c.friction;
    if (c.speed == 0) {
      EXPECT_EQ(current->value, Vector3{});
    }
  }
}

// The three velocity outputs go to zero, but the speed is still worked out as 5 - 1 = 4.
TEST_F(BallMovingTest, CantMovePublishesZeroButKeepsTheSpeed) {
  velocity->value = {3, 4, 0};
  friction->value = 1;
  cantMove->value = true;
  frame();
  EXPECT_EQ(current->value, Vector3{});
  EXPECT_EQ(current2->value, Vector2{});
  EXPECT_EQ(v2->value, Vector2{});
  EXPECT_FLOAT_EQ(speed->value, 4);
}

// The action finishes without reading or writing: the impulse is not consumed and the nines stay
// in the output.
TEST_F(BallMovingTest, WithoutEveryFrameEnteringChangesNothing) {
  action->everyFrame = false;
  velocity->value = {3, 4, 0};
  impulse->value = {1, 1, 1};
  current->value = {9, 9, 9};
  frame();
  frame();
  EXPECT_EQ(impulse->value, (Vector3{1, 1, 1}));
  EXPECT_EQ(current->value, (Vector3{9, 9, 9}));
  EXPECT_TRUE(action->Finished());
}

// A none velocity counts as zero and does not pick up the last result, so the second frame shows
// the impulse alone.
TEST_F(BallMovingTest, NoneInputsStartFromRestEachFrame) {
  action->newVelocityFsm = FsmVector3::none();
  action->Friction = FsmFloat::none();
  frame();
  EXPECT_EQ(current->value, Vector3{});
  impulse->value = {0, 2, 0};
  frame();
  EXPECT_EQ(current->value, (Vector3{0, 2, 0}));
}

// The frame pass runs the action from copies of its parameters' cells: a parameter bound anew
// while the state runs is read and written where it now points, and a copy of a parameter
// rebound elsewhere leaves the action alone.
TEST_F(BallMovingTest, AParameterBoundAnewWhileRunningIsUsedFromTheNextFrame) {
  velocity->value = {1, 0, 0};
  frame();
  EXPECT_EQ(current->value, (Vector3{1, 0, 0}));
  // From here the action reads {0, 2, 0} as its velocity; with the impulse {3, 0, 0} the next
  // result is {3, 2, 0}. The old output variable must keep its {1, 0, 0}.
  Variable<Vector3>* other = fsm->variables.add<Vector3>("other", {0, 2, 0});
  action->newVelocityFsm = FsmVector3::of(other);
  action->CurrentVelocityFsm = FsmVector3::none();
  FsmVector3 copy = action->nextFrameForce;
  // Rebinds the copy and not the action's parameter. If the two shared a binding, the impulse
  // would be read from velocity, and velocity would be zeroed after use.
  copy = FsmVector3::of(velocity);
  impulse->value = {3, 0, 0};
  frame();
  EXPECT_EQ(current->value, (Vector3{1, 0, 0})) << "no longer the output";
  EXPECT_EQ(action->CurrentVelocityFsm.value(), (Vector3{3, 2, 0})) << "its own cell is";
  EXPECT_EQ(v2->value, (Vector2{3, 2}));
  EXPECT_EQ(impulse->value, Vector3{}) << "the impulse is still the variable's";
  EXPECT_EQ(velocity->value, (Vector3{1, 0, 0}));
  // The dump must also follow the new binding and show the value in the none parameter's own cell,
  // not the variable bound before.
  EXPECT_EQ(action->type().dump(action)["Velocity"], CodecFor<Vector3>::get().dump(&action->CurrentVelocityFsm.value()));
}

}  // namespace
}  // namespace kestrane
