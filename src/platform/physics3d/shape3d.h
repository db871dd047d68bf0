#pragma once
// The shape a 3D collider asks for, in its object's local units, and the same shape once the
// object's scale has been applied: what the Bullet shape is made from.
#include <cstdint>

#include "platform/engine/math.h"

namespace kestrane {

struct Shape3D {
  enum class Kind : uint8_t { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vector3 center;
  Vector3 size;      // box: full size
  float radius = 0;  // sphere, capsule
  float height = 0;  // capsule: end to end, the caps included
  int direction = 1; // capsule: its axis, 0 x, 1 y, 2 z
  bool operator==(const Shape3D&) const = default;

  // The shape with a scale applied: a sphere takes the largest axis, a capsule's radius the
  // larger of the two across its axis and its height the one along it.
  Shape3D scaled(Vector3 scale) const;
};

}  // namespace kestrane
