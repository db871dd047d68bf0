/*
 * Describes an edge collider's point list for loading, checks it once loaded, and hands it out as
 * an open outline.
 */
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics_values.h"

namespace kestrane {

KESTRANE_DESCRIBE(EdgeCollider2D, Component) {
  return b.doc("An open chain of 2D segments, solid from both sides.").base(Collider2D::Type()).field("points", &EdgeCollider2D::points, "The chain's points in the object's local plane (at least two).").build();
}

Outline2D EdgeCollider2D::outline() const {
  // The outline borrows the list's storage, so it must not be used after `points` changes.
  return Outline2D::through(Outline2D::Kind::Open, offset, points.data(), points.size());
}


void EdgeCollider2D::checkLoaded(LoadContext& ctx) const {
  Collider2D::checkLoaded(ctx);
  checkShapePoints(points, 2, "at least 2 points apart from each other", ctx);
}

}  // namespace kestrane
