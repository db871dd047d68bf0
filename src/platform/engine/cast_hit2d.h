#pragma once
// What a 2D cast handed over, as the layers above the physics keep it: the numbers of the hit
// and the component that was hit, named by its handle. The empty record (a miss) has every
// number zero and no component; a record counts as a hit while that component still exists.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace kestrane {

struct CastHit2D {
  Vector2 centroid;  // for a circle cast, the circle's centre at contact; for a ray, the point
  Vector2 point;
  Vector2 normal;  // unit, pointing out of what was hit
  float distance = 0;
  float fraction = 0;  // of the cast's length; 0 for an unlimited cast
  Ref<Component> hit;

  explicit operator bool() const { return hit.get() != nullptr; }
};

}  // namespace kestrane
