#include "platform/physics2d/polygon_collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(PolygonCollider2D, Component) {
  return b.doc("A closed 2D outline, concave allowed, split into convex pieces.").base(Collider2D::Type()).field("points", &PolygonCollider2D::points).build();
}

Outline2D PolygonCollider2D::outline() const {
  return Outline2D::through(Outline2D::Kind::Closed, offset, points.data(), points.size());
}

}  // namespace kestrane
