/*
 * Gives the collider its corner list as one closed outline and, when content is loaded, refuses
 * corners that enclose next to no area.
 */
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/physics_values.h"

#include <cmath>

namespace kestrane {

KESTRANE_DESCRIBE(PolygonCollider2D, Component) {
  return b.doc("A closed 2D outline, concave allowed, split into convex pieces.").base(Collider2D::Type()).field("points", &PolygonCollider2D::points, "The outline's corners in the object's local plane (concave allowed).").build();
}

Outline2D PolygonCollider2D::outline() const {
  return Outline2D::through(Outline2D::Kind::Closed, offset, points.data(), points.size());
}


static float cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

void PolygonCollider2D::checkLoaded(LoadContext& ctx) const {
  Collider2D::checkLoaded(ctx);
  checkShapePoints(points, 3, "at least 3 points apart from each other, not all on one line", ctx);
  float area = 0;
  // Sums signed triangles fanned from the first corner, twice the area: the default unit square
  // gives 1 + 1 = 2, halved below to 1. Either winding passes, and the negated test also fails a
  // NaN.
  for (size_t i = 1; i + 1 < points.size(); ++i)
    area += cross(points[i] - points[0], points[i + 1] - points[0]);
  PathStep at(ctx, std::string("points"));
  if (!(std::fabs(area) * 0.5f > 1e-6f)) ctx.fail("points that enclose an area, not all on one line");
}

}  // namespace kestrane
