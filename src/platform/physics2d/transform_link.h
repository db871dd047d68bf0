#pragma once
// How transforms and Box2D bodies are kept in step: the planar pose of an object, and writing
// a simulated pose back (the keys that tell a moved transform are the engine's).
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/transform_key.h"
#include "platform/physics2d/affine2d.h"

namespace kestrane {

// Position and z rotation in the plane of play; angle in radians, counter-clockwise.
struct PlanarPose {
  float x = 0, y = 0, angle = 0;
  bool operator==(const PlanarPose&) const = default;
};

PlanarPose planarPose(const Transform& t);

// Moves the object to a simulated pose, keeping its z and any tilt out of the plane.
void writePlanarPose(Transform& t, const PlanarPose& from, const PlanarPose& to);
// The same in every case (a turn, an object with a parent), told whether the object is a root one.
void writePlanarPoseInFull(Transform& t, const PlanarPose& from, const PlanarPose& to, bool root);
// The same, told whether the object is a root one.
inline void writePlanarPose(Transform& t, const PlanarPose& from, const PlanarPose& to, bool root) {
  // Most steps move a root object without turning it: its place is its local one.
  if (root && to.angle == from.angle) {
    if (to.x != from.x || to.y != from.y) t.setLocalPosition({to.x, to.y, t.localPosition().z});
    return;
  }
  writePlanarPoseInFull(t, from, to, root);
}

// Maps the collider object's local x-y plane into the frame of the body on `bodyObject`.
Affine2D localToBodyFrame(const GameObject& colliderObject, const GameObject& bodyObject);

// Maps the object's local x-y plane into the world's.
Affine2D localToWorld(const Transform& t);

}  // namespace kestrane
