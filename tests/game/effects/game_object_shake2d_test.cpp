// Shaking an object: the easing formulas, jitter and wander, the wobble, the camera's
// after-frame path and the exact return to the starting pose.
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/game_object_shake2d.h"
#include "game/machine_fixture.h"
#include "platform/engine/camera.h"

namespace kestrane {
namespace {

// Runs a one-action machine that shakes an object placed at (2, 3, 5) and turned by 30 degrees, so
// that a lost z or rotation shows up. Tests set the action's fields, call commit() and then
// begin(), which enters the Shake state outside any frame; entry records the pose that the shake
// moves around and finally restores. They step with EngineTest::frames because the fixture's own
// frames() would commit again. The SHAKEN event leads to Done, and AGAIN re-enters Shake from
// anywhere.
class GameObjectShake2DTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    bumper = test::object("Bumper", nullptr, {2, 3, 5});
    bumper->transform().setLocalEulerAngles({0, 0, 30});
    fsm = machine(bumper);
    shake = fsm->addState("Shake");
    done = fsm->addState("Done");
    fsm->setStartState(shake);
    fsm->addTransition(shake, "SHAKEN", done);
    fsm->addGlobalTransition("AGAIN", shake);
    action = test::addAction<GameObjectShake2D>(fsm, shake);
    action->gameObject = FsmOwnerDefault::owner();
    action->exit = FsmEvent::named("SHAKEN");
  }
  Vector3 position() const { return bumper->transform().localPosition(); }
  GameObject* bumper;
  Fsm* fsm;
  FsmState *shake, *done;
  GameObjectShake2D* action;
};

// One row of the formula table: the inputs type and speed, then the expected smoothing factor t
// and the expected state of the lerpOn switch.
struct Formula {
  LerpInterpolationType type;
  float speed;
  float t;
  bool lerpOn;
};

TEST_F(GameObjectShake2DTest, SmoothingFactorFollowsTheChosenFormula) {
  // Each formula starts from a base of speed / 30, so 15 gives 0.5. Quadratic squares it to 0.25,
  // EaseIn is 1 - cos(0.5 * pi / 2), EaseOut is sin(0.5 * pi / 2) = 0.7071, and Smoothstep gives
  // 0.5 * 0.5 * (3 - 2 * 0.5) = 0.5.
  const Formula cases[] = {
      {LerpInterpolationType::Off, 15, 0.5f, false},
      {LerpInterpolationType::Quadratic, 15, 0.25f, true},
      {LerpInterpolationType::EaseIn, 15, 1 - std::cos(0.25f * 3.1415927f), true},
      {LerpInterpolationType::EaseOut, 15, 0.70710677f, true},
      {LerpInterpolationType::EaseOut, -15, 0.70710677f, true},  // the speed's sign is dropped
      {LerpInterpolationType::Smoothstep, 15, 0.5f, true},
      {LerpInterpolationType::Smootherstep, 30, 1, true},
      {LerpInterpolationType::Curve, 3, 0.1f, true},
  };
  for (const Formula& c : cases) {
    action->interpolation = c.type;
    action->shakeSpeed = c.speed;
    // OnEnter is called directly on the same action for each row, so a formula must set its
    // switches itself and not count on a fresh action.
    action->OnEnter();
    EXPECT_NEAR(action->t, c.t, 1e-6f) << static_cast<int>(c.type) << " speed " << c.speed;
    EXPECT_EQ(action->lerpOn, c.lerpOn) << static_cast<int>(c.type);
    EXPECT_EQ(action->animationCurvebool, c.type == LerpInterpolationType::Curve);
  }
  // Linear leaves the switches as they were.
  action->lerpOn = false;
  EXPECT_NEAR(action->GetInterpolation(1.0f / 30, LerpInterpolationType::Linear), 1.0f / 30, 1e-7f);
  EXPECT_FALSE(action->lerpOn);
}

TEST_F(GameObjectShake2DTest, JitterStaysWithinTheAmountAndEndsAtTheExactStartingPose) {
  const Quaternion startRotation = bumper->transform().localRotation();
  action->exitOnFinish = true;
  commit();
  fsm->begin();
  // The pose is checked before each step, so the first pass covers the offset already applied on
  // entry. The bound is measured from the start, not from the previous frame, which rules out
  // drift.
  for (int frame = 0; frame < 59; ++frame) {
    const Vector3 p = position();
    EXPECT_LE(Vector2::Distance(p.xy(), {2, 3}), 0.02f + 1e-6f);
    EXPECT_EQ(p.z, 5);
    EXPECT_EQ(fsm->activeStateName(), "Shake");
    EngineTest::frames(1);
  }
  EngineTest::frames(3);  // one second of frame time has run out (entered outside a frame: no time)
  // The comparison is exact because the recorded pose is put back; undoing the offsets one by one
  // would leave rounding errors.
  EXPECT_EQ(position(), (Vector3{2, 3, 5}));
  EXPECT_EQ(bumper->transform().localRotation(), startRotation);
  EXPECT_EQ(fsm->activeStateName(), "Done");
}

TEST_F(GameObjectShake2DTest, WithoutExitOnFinishTheObjectIsHeldAtItsStartingPose) {
  action->setTime = 0.1f;
  commit();
  fsm->begin();
  EngineTest::frames(10);
  // The time ran out after about 6 of the 10 frames. Moving the object now shows that the
  // unfinished action keeps writing the recorded pose, so nothing else can move the object while
  // this state is active.
  bumper->transform().setLocalPosition({9, 9, 9});
  EngineTest::frames(1);
  EXPECT_EQ(position(), (Vector3{2, 3, 5}));
  EXPECT_FALSE(action->Finished());
}

TEST_F(GameObjectShake2DTest, ZeroSetTimeDoesNothingOnEnterAndRestoresOnTheFirstFrame) {
  action->setTime = 0.0f;
  action->exitOnFinish = true;
  commit();
  fsm->begin();
  EXPECT_EQ(position(), (Vector3{2, 3, 5}));
  // The object is moved after entry, so only a restore of the pose recorded on entry can bring it
  // back.
  bumper->transform().setLocalPosition({0, 0, 0});
  EngineTest::frames(1);
  EXPECT_EQ(position(), (Vector3{2, 3, 5}));
  EXPECT_EQ(fsm->activeStateName(), "Done");
}

TEST_F(GameObjectShake2DTest, NegativeSineFreezesPositionAndRotation) {
  engine().time.time = 4;  // sin(4) < 0 since the scene loaded at 0
  const Quaternion startRotation = bumper->transform().localRotation();
  action->interpolation = LerpInterpolationType::SimpleSine;
  action->shakeSpeed = 30;
  action->shakeAmount = 1.0f;
  commit();
  fsm->begin();
  EXPECT_LT(action->t, 0);
  // 20 frames take the clock from 4 to about 4.33, where the sine is still negative. A factor
  // below zero has to leave the object in place rather than push it away from its target.
  EngineTest::frames(20);
  const Vector3 p = position();
  EXPECT_NEAR(p.x, 2, 1e-6f);
  EXPECT_NEAR(p.y, 3, 1e-6f);
  const Quaternion q = bumper->transform().localRotation();
  EXPECT_NEAR(q.z, startRotation.z, 1e-6f);
  EXPECT_NEAR(q.w, startRotation.w, 1e-6f);
}

TEST_F(GameObjectShake2DTest, ZeroRotationAmountLeavesTheRotationAlone) {
  const Quaternion startRotation = bumper->transform().localRotation();
  action->rotationAmount = 0.0f;
  action->shakeAmount = 0.5f;
  commit();
  fsm->begin();
  // The rotation switch stays on with an amount of zero; it is the zero amount that leaves the
  // entry pose unturned.
  EXPECT_TRUE(action->rotation);
  EXPECT_EQ(bumper->transform().localRotation(), startRotation);
  // The intensity then runs below zero, so the wobble grows again, slowly.
  EngineTest::frames(10);
  EXPECT_NE(position(), (Vector3{2, 3, 5}));
  EXPECT_LT(action->rotationIntent, 0);
  const Quaternion q = bumper->transform().localRotation();
  // Near 30 degrees, 1e-3 in z is about a tenth of a degree.
  EXPECT_NEAR(q.z, startRotation.z, 1e-3f);
  EXPECT_NEAR(q.w, startRotation.w, 1e-3f);
}

TEST_F(GameObjectShake2DTest, SmoothedWanderMovesAFractionOfTheWayEachFrame) {
  action->interpolation = LerpInterpolationType::Smootherstep;
  action->shakeSpeed = 30;  // t = 1: jumps onto each new target
  action->shakeAmount = 0.5f;
  action->rotationAmount = 0.0f;
  commit();
  fsm->begin();
  EXPECT_EQ(position().xy(), action->newPos);
  EngineTest::frames(1);
  EXPECT_EQ(position().xy(), action->newPos);
  // Targets are chosen around the starting point and not around the last position, so the wander
  // stays within 0.5 of (2, 3) however long it runs.
  EXPECT_LE(Vector2::Distance(action->newPos, {2, 3}), 0.5f + 1e-6f);
}

TEST_F(GameObjectShake2DTest, ALoopNeverExitsNotEvenInLaterActivations) {
  action->loop = true;
  action->exitOnFinish = true;
  action->setTime = 0.05f;
  commit();
  fsm->begin();
  EngineTest::frames(30);
  EXPECT_EQ(fsm->activeStateName(), "Shake");
  action->loop = false;  // the next activation is timed, yet exitOnFinish stays off
  const Vector3 leftAt = position();  // a loop stops where it is, unrestored
  fsm->SendEvent("AGAIN");
  EngineTest::frames(30);
  EXPECT_EQ(fsm->activeStateName(), "Shake");
  EXPECT_FALSE(action->exitOnFinish.value());
  // The second activation records the place where the loop left the object as its own starting
  // pose, so the timed end restores leftAt and not (2, 3, 5).
  EXPECT_EQ(position(), leftAt);
}

// A camera found on enter is shaken after the frame, and its timed shake ends as any other's:
// back at the exact starting pose, with the exit event sent.
TEST_F(GameObjectShake2DTest, ATimedShakeOfACameraRestoresItAndExits) {
  bumper->AddComponent<Camera>();
  const Quaternion startRotation = bumper->transform().localRotation();
  action->shakeAmount = 0.5f;
  action->setTime = 0.2f;
  action->exitOnFinish = true;
  commit();
  fsm->begin();
  EXPECT_TRUE(action->isCamera);
  const Vector3 afterEnter = position();
  EngineTest::frames(1);
  EXPECT_NE(position(), afterEnter) << "shaken after the frame";
  EngineTest::frames(20);  // 0.2 s at 60 frames a second, and a frame to spare
  EXPECT_EQ(position(), (Vector3{2, 3, 5}));
  EXPECT_EQ(bumper->transform().localRotation(), startRotation);
  EXPECT_EQ(fsm->activeStateName(), "Done");
}

// DoubleSine divides by setTime: at 0 the factor is not a number, and the object keeps its last
// finite pose with one warning instead of vanishing for good.
TEST_F(GameObjectShake2DTest, AFactorThatIsNotANumberLeavesTheObjectWhereItWas) {
  action->interpolation = LerpInterpolationType::DoubleSine;
  action->setTime = 0.0f;
  action->loop = true;
  commit();
  fsm->begin();
  EngineTest::frames(10);
  const Vector3 p = position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(p, (Vector3{2, 3, 5}));
  EXPECT_EQ(engine().log.count("Transform: Bumper was given a position, rotation or scale that is not a finite number"), 1u);
}

TEST_F(GameObjectShake2DTest, ErrorCheckAsksForATarget) {
  EXPECT_EQ(action->ErrorCheck(), "");
  action->gameObject = FsmOwnerDefault{};
  EXPECT_EQ(action->ErrorCheck(), "Need GameObject");
}

}  // namespace
}  // namespace kestrane
