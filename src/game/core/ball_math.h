#pragma once
// The ball's shared arithmetic, all in single precision.
#include "platform/engine/math.h"

namespace kestrane {

// Linear friction: the speed drops by friction × dt, stops at zero without reversing, and is
// never raised (a negative friction does nothing).
inline Vector3 applyFriction(Vector3 v, float friction, float dt) {
  float s = v.magnitude();
  float l = s - friction * dt;
  if (l < 0) l = 0;
  if (s * s > l * l) return Vector3{v.x / s * l, v.y / s * l, v.z / s * l};
  return v;
}

}  // namespace kestrane
