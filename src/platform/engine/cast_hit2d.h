#pragma once
// The result of a 2D ray or circle cast. The empty record (a miss) has every number zero and no
// collider; a record counts as a hit while its collider still exists. The physics gives records
// of its own collider type; the layers above it keep them as records of a component
// (CastHit2D), so that a machine can hold its last cast without knowing the physics.
#include <type_traits>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace kestrane {

template <class C>
struct BasicCastHit2D {
  Vector2 centroid;  // for a circle cast, the circle's centre at contact; for a ray, the point
  Vector2 point;
  Vector2 normal;    // unit, pointing out of the collider hit
  float distance = 0;
  float fraction = 0;  // of the cast's length; 0 for an unlimited cast
  Ref<C> collider;

  BasicCastHit2D() = default;
  // The same record, of a collider type C is a base of.
  template <class D>
    requires(std::is_base_of_v<C, D> && !std::is_same_v<C, D>)
  BasicCastHit2D(const BasicCastHit2D<D>& o)  // NOLINT: the same record, seen from above
      : centroid(o.centroid), point(o.point), normal(o.normal), distance(o.distance), fraction(o.fraction),
        collider(o.collider.get()) {}

  explicit operator bool() const { return collider.get() != nullptr; }
};

using CastHit2D = BasicCastHit2D<Component>;

}  // namespace kestrane
