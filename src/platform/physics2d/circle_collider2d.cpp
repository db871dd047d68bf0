/*
 * Describes a circle by its radius and offset alone, with no points; the radius is passed on
 * unscaled and with its sign.
 */
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics_values.h"

namespace kestrane {

KESTRANE_DESCRIBE(CircleCollider2D, Component) {
  return b.doc("A circular 2D collider of the given radius.").base(Collider2D::Type()).field("radius", &CircleCollider2D::radius, "Radius in local units (a scaled object scales it by its larger axis).").build();
}

Outline2D CircleCollider2D::outline() const {
  Outline2D o;
  o.kind = Outline2D::Kind::Circle;
  o.offset = offset;
  o.radius = radius;
  return o;
}

bool CircleCollider2D::shapeNumbers(Vector2& out) const {
  // The second number is unused and stays 0, so comparisons depend on the radius alone.
  out = {radius, 0};
  return true;
}

void CircleCollider2D::checkLoaded(LoadContext& ctx) const {
  Collider2D::checkLoaded(ctx);
  checkShapeSize(radius, "radius", ctx);
}

}  // namespace kestrane
