/*
 * Describes a rectangle as four corners made from the magnitudes of `size`, so a negative width
 * acts like a positive one.
 */
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/physics_values.h"

#include <cmath>

namespace kestrane {

KESTRANE_DESCRIBE(BoxCollider2D, Component) {
  return b.doc("A rectangular 2D collider of the given size.").base(Collider2D::Type()).field("size", &BoxCollider2D::size, "Width and height in local units.").build();
}

Outline2D BoxCollider2D::outline() const {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // Kept in a member so that the pointer passed on outlives this call.
  corners_ = {Vector2{-hx, -hy}, Vector2{hx, -hy}, Vector2{hx, hy}, Vector2{-hx, hy}};
  // A box flat on either axis, such as 2 by 0, passes no points.
  return Outline2D::through(Outline2D::Kind::Closed, offset, corners_.data(), hx > 0 && hy > 0 ? corners_.size() : 0);
}

// The corners are made from the size's magnitudes alone.
bool BoxCollider2D::shapeNumbers(Vector2& out) const {
  out = {std::fabs(size.x), std::fabs(size.y)};
  return true;
}

void BoxCollider2D::checkLoaded(LoadContext& ctx) const {
  Collider2D::checkLoaded(ctx);
  checkShapeSize(size, "size", ctx);
}

}  // namespace kestrane
