/*
 * Runs one frame step on either of two sets of parameters: OnUpdate passes the action itself,
 * UpdateFrom the cells that bindCells tied to the action's parameters. Both go through the
 * template `update`, so a change to the step reaches both paths. The working velocity lives in the
 * cells either way, so even OnUpdate needs them to exist.
 */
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
      .fieldAt("Velocity", [](BallMoving& a) -> Vector3& { return a.Velocity(); })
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

template <class Parameters>
void BallMoving::update(Parameters& p, Vector3& velocity) {
  // The previous velocity is not passed in: motion carries over from frame to frame only if
  // something feeds it back through newVelocityFsm.
  const Vector3 v = frameVelocity(p.newVelocityFsm, p.nextFrameForce, p.noFriction, p.Friction,
                                  p.velocityMagnitude, p.cantMove, Time::deltaTime());
  velocity = v;
  p.VelocityV2.setValue(v.xy());
  p.CurrentVelocityFsm.setValue(v);
  // What the three-component output now holds is v itself (a cell holds what it was given).
  p.CurrentVelocityFsmVector2.setValue(v.xy());
}

void BallMoving::OnUpdate() { update(*this, Velocity()); }

// Each parameter that `update` touches needs its line here and its cell in Cells, or the two paths
// would work on different values.
void BallMoving::bindCells(Cells& c) {
  newVelocityFsm.mirrorTo(c.newVelocityFsm);
  nextFrameForce.mirrorTo(c.nextFrameForce);
  CurrentVelocityFsm.mirrorTo(c.CurrentVelocityFsm);
  noFriction.mirrorTo(c.noFriction);
  cantMove.mirrorTo(c.cantMove);
  Friction.mirrorTo(c.Friction);
  velocityMagnitude.mirrorTo(c.velocityMagnitude);
  VelocityV2.mirrorTo(c.VelocityV2);
  CurrentVelocityFsmVector2.mirrorTo(c.CurrentVelocityFsmVector2);
}

// Does not test everyFrame; it relies on OnEnter having finished an action without it.
void BallMoving::UpdateFrom(Cells& c) { update(c, c.Velocity); }

}  // namespace kestrane
