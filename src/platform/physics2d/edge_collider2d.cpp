#include "platform/physics2d/edge_collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(EdgeCollider2D, Component) {
  return b.base(Collider2D::Type()).field("points", &EdgeCollider2D::points).build();
}

Outline2D EdgeCollider2D::outline() const {
  Outline2D o;
  o.kind = Outline2D::Kind::Open;
  o.offset = offset;
  o.points = points.data();
  o.count = points.size();
  return o;
}

}  // namespace kestrane
