#include "platform/physics2d/polygon_collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(PolygonCollider2D, Component) {
  return b.base(Collider2D::Type()).field("points", &PolygonCollider2D::points).build();
}

Outline2D PolygonCollider2D::outline() const {
  Outline2D o;
  o.kind = Outline2D::Kind::Closed;
  o.offset = offset;
  o.points = points.data();
  o.count = points.size();
  return o;
}

}  // namespace kestrane
