#pragma once
// Reflections used by the contact actions, all in single precision on 3D vectors (2D operands
// get z = 0).
#include "platform/engine/math.h"

namespace kestrane {

// v + f × m with f = −2 (m · v): the component of v along the unit vector m reversed.
inline Vector3 reflectAbout(Vector3 v, Vector3 m) {
  float f = -2.0f * Vector3::Dot(m, v);
  return m * f + v;
}

}  // namespace kestrane
