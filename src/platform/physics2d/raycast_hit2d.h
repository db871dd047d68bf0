#pragma once
// The result of a 2D ray or circle cast. The empty record (a miss) has every number zero and no
// collider; a record counts as a hit while its collider still exists.
#include "platform/engine/cast_hit2d.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

struct RaycastHit2D {
  Vector2 centroid;  // for a circle cast, the circle's centre at contact; for a ray, the point
  Vector2 point;
  Vector2 normal;    // unit, pointing out of the collider hit
  float distance = 0;
  float fraction = 0;  // of the cast's length; 0 for an unlimited cast
  Ref<Collider2D> collider;

  explicit operator bool() const { return collider.get() != nullptr; }
  GameObject* gameObject() const {
    Collider2D* c = collider.get();
    return c ? &c->gameObject() : nullptr;
  }
  // The record as a machine keeps it (the collider as the component hit).
  operator CastHit2D() const { return {centroid, point, normal, distance, fraction, Ref<Component>(collider.get())}; }
};
// Operations give hit records; content sees them in dumps ({"object": PATH or null, "point", ...})
// and never writes one.
KESTRANE_DECLARE_CODEC(RaycastHit2D);

}  // namespace kestrane
