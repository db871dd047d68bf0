#pragma once
// How transforms and Box2D bodies are kept in step: change detection on the transform chain,
// the planar pose of an object, and writing a simulated pose back.
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/physics2d/affine2d.h"

namespace kestrane {

// Position and z rotation in the plane of play; angle in radians, counter-clockwise.
struct PlanarPose {
  float x = 0, y = 0, angle = 0;
  bool operator==(const PlanarPose&) const = default;
};

// The key of an object with a parent: its chain of ancestors and their transforms.
uint64_t nestedTransformChainKey(const GameObject& o);

// Changes whenever the object's transform or any ancestor's is written, or the chain of
// ancestors changes; equal keys mean the world placement is unchanged. A root object's placement
// is its own transform's alone: odd keys for those, even ones for chains.
inline uint64_t rootTransformKey(const Transform& t) { return t.version() << 1 | 1; }
inline uint64_t transformChainKey(const GameObject& o) {
  return o.parent() ? nestedTransformChainKey(o) : rootTransformKey(o.transform());
}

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
