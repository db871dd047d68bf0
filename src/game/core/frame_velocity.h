#pragma once
// The per-frame velocity update the ball's actions share: start from the input velocity, add the
// one-shot impulse and set it back to zero, flatten onto the plane of play, take friction × Δt
// of speed away (unless told not to), publish the speed, and pin the ball when it cannot move.
// Each parameter is read at the step that names it. The parameters are the action's own or the
// cells a pass keeps of them (pass_cells.h): both read and write the same cells.
#include "game/core/ball_math.h"
#include "platform/fsm/parameters.h"

namespace kestrane {

template <class Vector3Cell, class BoolCell, class FloatCell>
inline Vector3 frameVelocity(const Vector3Cell& input, Vector3Cell& impulse, const BoolCell& noFriction,
                             const FloatCell& friction, FloatCell& speed, const BoolCell& cantMove, float dt) {
  // Reads first, then writes: a variable has one kind, so the only writes that could reach a read
  // are the impulse's (a Vector3, after both Vector3 reads) and the speed's (a float, after the
  // friction's read), and the steps' order is kept.
  const Vector3 in = input.value();
  const Vector3 push = impulse.value();
  const bool frictionless = noFriction.value();
  const float f = friction.value();
  const bool pinned = cantMove.value();
  Vector3 v = in + push;
  v.z = 0;
  if (!frictionless) v = applyFriction(v, f, dt);
  impulse.setValue(Vector3{});
  speed.setValue(v.magnitude());
  if (pinned) v = Vector3{};
  return v;
}

}  // namespace kestrane
