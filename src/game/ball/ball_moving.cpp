#include "game/ball/ball_moving.h"

#include "game/core/frame_velocity.h"
#include "platform/engine/time.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

KESTRANE_DESCRIBE(BallMoving, Action) {
  return b.doc("Advances a velocity every frame from impulses, a one-shot factor and linear friction, and publishes the speed.").base(FsmStateAction::Type())
      .field("gameObject", &BallMoving::gameObject)
      .field("Friction", &BallMoving::Friction)
      .field("nextFrameForce", &BallMoving::nextFrameForce)
      .field("velocityMagnitude", &BallMoving::velocityMagnitude)
      .field("newVelocityFsm", &BallMoving::newVelocityFsm)
      .field("CurrentVelocityFsm", &BallMoving::CurrentVelocityFsm)
      .field("CurrentVelocityFsmVector2", &BallMoving::CurrentVelocityFsmVector2)
      .field("Velocity", &BallMoving::Velocity)
      .field("VelocityV2", &BallMoving::VelocityV2)
      .field("noFriction", &BallMoving::noFriction)
      .field("cantMove", &BallMoving::cantMove)
      .field("everyFrame", &BallMoving::everyFrame)
      .build();
}

// Every ball runs this every frame: the passes call it directly.
const FsmPassRows BallMoving::kRows = FsmPassRows::of<BallMoving>();

// With everyFrame off the action does nothing at all.
void BallMoving::OnEnter() {
  if (!everyFrame) Finish();
}

void BallMoving::OnUpdate() {
  const Vector3 v = frameVelocity(newVelocityFsm, nextFrameForce, noFriction, Friction, velocityMagnitude,
                                  cantMove, Time::deltaTime());
  Velocity = v;
  VelocityV2.setValue(v.xy());
  CurrentVelocityFsm.setValue(v);
  // What the three-component output now holds is v itself (a cell holds what it was given).
  CurrentVelocityFsmVector2.setValue(v.xy());
}

}  // namespace kestrane
