#pragma once
// The per-frame velocity update the ball's actions share: start from the input velocity, add the
// one-shot impulse and set it back to zero, flatten onto the plane of play, take friction × Δt
// of speed away (unless told not to), publish the speed, and pin the ball when it cannot move.
// Each parameter is read at the step that names it.
#include "game/core/ball_math.h"
#include "platform/fsm/parameters.h"

namespace kestrane {

inline Vector3 frameVelocity(const FsmVector3& input, FsmVector3& impulse, const FsmBool& noFriction,
                             const FsmFloat& friction, FsmFloat& speed, const FsmBool& cantMove, float dt) {
  Vector3 v = input.value();
  v += impulse.value();
  impulse.setValue(Vector3{});
  v.z = 0;
  if (!noFriction.value()) v = applyFriction(v, friction.value(), dt);
  speed.setValue(v.magnitude());
  if (cantMove.value()) v = Vector3{};
  return v;
}

}  // namespace kestrane
