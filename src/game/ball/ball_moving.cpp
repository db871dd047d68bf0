#include "game/ball/ball_moving.h"

#include "game/core/frame_velocity.h"
#include "platform/engine/time.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

KESTRANE_DESCRIBE_PLANNED(BallMoving, Action) {
  return b.doc("Advances a velocity every frame from impulses, a one-shot factor and linear friction, and publishes the speed.").base(describedType<FsmStateAction>)
      .field("gameObject", &BallMoving::gameObject)
      .field("Friction", &BallMoving::Friction, kFieldHot)
      .field("nextFrameForce", &BallMoving::nextFrameForce, kFieldHot)
      .field("velocityMagnitude", &BallMoving::velocityMagnitude, kFieldHot)
      .field("newVelocityFsm", &BallMoving::newVelocityFsm, kFieldHot)
      .field("CurrentVelocityFsm", &BallMoving::CurrentVelocityFsm, kFieldHot)
      .field("CurrentVelocityFsmVector2", &BallMoving::CurrentVelocityFsmVector2, kFieldHot)
      .fieldAt("Velocity", [](BallMoving& a) -> Vector3& { return a.Velocity(); })
      .field("VelocityV2", &BallMoving::VelocityV2, kFieldHot)
      .field("noFriction", &BallMoving::noFriction, kFieldHot)
      .field("cantMove", &BallMoving::cantMove, kFieldHot)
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
  const Vector3 v = frameVelocity(cellOf<&BallMoving::newVelocityFsm>(p), cellOf<&BallMoving::nextFrameForce>(p),
                                  cellOf<&BallMoving::noFriction>(p), cellOf<&BallMoving::Friction>(p),
                                  cellOf<&BallMoving::velocityMagnitude>(p), cellOf<&BallMoving::cantMove>(p),
                                  Time::deltaTime());
  velocity = v;
  cellOf<&BallMoving::VelocityV2>(p).setValue(v.xy());
  cellOf<&BallMoving::CurrentVelocityFsm>(p).setValue(v);
  // What the three-component output now holds is v itself (a cell holds what it was given).
  cellOf<&BallMoving::CurrentVelocityFsmVector2>(p).setValue(v.xy());
}

Vector3& BallMoving::Velocity() { return recordValues(record()).Velocity; }

void BallMoving::OnUpdate() { update(*this, Velocity()); }

void BallMoving::UpdateFrom(FsmRecord<BallMoving>& r) { update(r, recordValues(r).Velocity); }

}  // namespace kestrane
