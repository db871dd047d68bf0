#include "game/ball/ball_velocity_friction.h"

#include "game/core/ball_math.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

// Every ball runs this every physics step: the passes call it directly.
const FsmPassRows BallVelocityFriction::kRows = FsmPassRows::of<BallVelocityFriction>();

KESTRANE_DESCRIBE(BallVelocityFriction, Action) {
  return b.doc("Drives a 2D rigid body's velocity every physics step: impulse, one-shot factor, flattening, friction, spin cancelled.").base(FsmStateAction::Type())
      .field("gameObject", &BallVelocityFriction::gameObject)
      .field("speed", &BallVelocityFriction::speed)
      .field("Friction", &BallVelocityFriction::Friction)
      .field("noFriction", &BallVelocityFriction::noFriction)
      .field("cantMove", &BallVelocityFriction::cantMove)
      .field("nextFrameForce", &BallVelocityFriction::nextFrameForce)
      .field("FloatToMultiply", &BallVelocityFriction::FloatToMultiply)
      .field("CurrentVelocityV2", &BallVelocityFriction::CurrentVelocityV2)
      .field("CurrentVelocityV3", &BallVelocityFriction::CurrentVelocityV3)
      .field("everyFrame", &BallVelocityFriction::everyFrame)
      .build();
}

void BallVelocityFriction::Reset() {
  gameObject = FsmOwnerDefault::owner();
  everyFrame = false;
}

void BallVelocityFriction::Init() { fsm().handleFixedUpdate(); }

void BallVelocityFriction::OnEnter() {
  DoSetVelocity();
  if (!everyFrame) Finish();
}

void BallVelocityFriction::OnFixedUpdate() {
  DoSetVelocity();
  if (!everyFrame) Finish();
}

// The impulse goes in before the factor, so the factor scales it too; a target without a body
// consumes neither.
void BallVelocityFriction::DoSetVelocity() {
  Rigidbody2D* rb = UpdateCache(gameObject);
  if (!rb) return;
  Rigidbody2D& body = *rb;
  Vector3& v = Velocity;
  v = Vector3{body.velocity.x, body.velocity.y, 0};
  v += nextFrameForce.value();
  nextFrameForce.setValue(Vector3{});
  v *= FloatToMultiply.value();
  FloatToMultiply.setValue(1);
  v.z = 0;
  if (!noFriction.value()) v = applyFriction(v, Friction.value(), Time::deltaTime());
  if (cantMove.value()) v = Vector3{};
  speed.setValue(v.magnitude());
  CurrentVelocityV2.setValue(v.xy());
  CurrentVelocityV3.setValue(v);
  body.velocity = v.xy();
  body.angularVelocity = 0;
}

}  // namespace kestrane
