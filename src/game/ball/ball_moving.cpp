/*
 * Works out the ball's velocity for the frame and publishes it to state machine variables, moving
 * no body itself. One templated step serves two entrances: the ordinary update on the action, and
 * the frame pass on the action's record. Both keep the working velocity in that record, so they
 * share the same result.
 */
#include "game/ball/ball_moving.h"

#include "game/core/frame_velocity.h"
#include "platform/engine/time.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

// The hot flag puts a parameter's cell in the record, so each parameter that update() reaches
// through cellOf must carry it. everyFrame goes without, since it is read on enter and not in the
// frame step. Velocity is described through an accessor because it lives in the record and is no
// member of the action.
KESTRANE_DESCRIBE_PLANNED(BallMoving, Action) {
  return b.doc("Advances a velocity every frame from impulses, a one-shot factor and linear friction, and publishes the speed.").runs("Every frame while its state is active, and only with everyFrame (without it the action finishes on enter and does nothing). Writes nextFrameForce (back to zero), velocityMagnitude, VelocityV2, CurrentVelocityFsm and CurrentVelocityFsmVector2.").base(describedType<FsmStateAction>)
      .field("gameObject", &BallMoving::gameObject, kFieldIgnored, "Accepted for old content; no step reads it (the action moves no body, it only computes).")
      .field("Friction", &BallMoving::Friction, kFieldHot, "Speed taken away per second of frame time (linear friction), unless noFriction.")
      .field("nextFrameForce", &BallMoving::nextFrameForce, kFieldWritten | kFieldHot, "One-shot impulse added to the input velocity, then set back to zero.")
      .field("velocityMagnitude", &BallMoving::velocityMagnitude, kFieldWritten | kFieldHot, "Receives the speed after friction (before cantMove pins the ball).")
      .field("newVelocityFsm", &BallMoving::newVelocityFsm, kFieldHot, "The input velocity each frame starts from.")
      .field("CurrentVelocityFsm", &BallMoving::CurrentVelocityFsm, kFieldWritten | kFieldHot, "Receives the frame's velocity, flattened (z = 0).")
      .field("CurrentVelocityFsmVector2", &BallMoving::CurrentVelocityFsmVector2, kFieldWritten | kFieldHot, "Receives the frame's velocity as a vector2.")
      .fieldAt("Velocity", [](BallMoving& a) -> Vector3& { return a.Velocity(); }, kFieldDefault, "The frame's velocity as the action keeps it (working value, overwritten every frame).")
      .field("VelocityV2", &BallMoving::VelocityV2, kFieldWritten | kFieldHot, "Receives the frame's velocity as a vector2 (the same value as CurrentVelocityFsmVector2).")
      .field("noFriction", &BallMoving::noFriction, kFieldHot, "On: friction is skipped.")
      .field("cantMove", &BallMoving::cantMove, kFieldHot, "On: the published velocity is zero (the speed is still published).")
      .field("everyFrame", &BallMoving::everyFrame, "Must be on for the action to do anything.")
      .build();
}

// Every ball runs this every frame: the passes call it directly.
const FsmPassRows BallMoving::kRows = FsmPassRows::of<BallMoving>();

// With everyFrame off the action does nothing at all.
void BallMoving::OnEnter() {
  // update() does not test everyFrame, so finishing here is what keeps the action idle. Turning
  // the flag off later does not stop an action already running.
  if (!everyFrame) Finish();
}

// `p` is either the action or its record; cellOf finds the same parameter in both, which keeps the
// two paths from drifting apart.
template <class Parameters>
void BallMoving::update(Parameters& p, Vector3& velocity) {
  // Cells are passed, not plain values, because the call also clears the impulse and stores the
  // speed. With input (3, 4, 0), no impulse, friction 10 and a frame of 0.02 s, the speed falls
  // from 5 to 4.8 and the result is (2.88, 3.84, 0). With cantMove on, the result is zero while
  // 4.8 is still published.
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

// Needs the action's record to be in place, as the reference leads straight into it.
Vector3& BallMoving::Velocity() { return recordValues(record()).Velocity; }

void BallMoving::OnUpdate() { update(*this, Velocity()); }

// Takes both the parameters and the working velocity from `r`, so the pass does not touch the
// action object.
void BallMoving::UpdateFrom(FsmRecord<BallMoving>& r) { update(r, recordValues(r).Velocity); }

}  // namespace kestrane
