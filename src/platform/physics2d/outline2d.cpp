/*
 * Answers containment and nearest-point questions for an outline mapped into the world. Circles
 * are solved directly; other outlines are walked edge by edge, and a point inside is its own
 * nearest point.
 */
#include "platform/physics2d/outline2d.h"

#include <limits>

namespace kestrane {

namespace {

Vector2 nearestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  if (len2 <= 0) return a;
  float t = Vector2::Dot(p - a, ab) / len2;
  // Clamping keeps the result between the segment's ends.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + ab * t;
}

}  // namespace

bool outlineContains(const Outline2D& o, const Affine2D& m, Vector2 p) {
  if (o.kind == Outline2D::Kind::Circle) {
    float r = o.radius * m.radiusScale();
    return (p - m(o.offset)).sqrMagnitude() <= r * r;
  }
  if (!o.hasArea()) return false;
  // Crossings of a ray towards +x: odd means inside.
  bool inside = false;
  for (size_t i = 0, j = o.count - 1; i < o.count; j = i++) {
    Vector2 a = m(o.point(i)), b = m(o.point(j));
    // Counts an edge only if its ends lie on different sides of the ray's height. A vertex at that
    // height is then not counted twice, and level edges drop out before the division.
    if ((a.y > p.y) != (b.y > p.y)) {
      float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

Vector2 closestPointOn(const Outline2D& o, const Affine2D& m, Vector2 p) {
  if (o.kind == Outline2D::Kind::Circle) {
    Vector2 c = m(o.offset);
    float r = o.radius * m.radiusScale();
    Vector2 d = p - c;
    float len = d.magnitude();
    // Leaving here also keeps a point at the centre from dividing by zero.
    if (len <= r) return p;
    return c + d * (r / len);
  }
  if (o.count == 0) return p;
  if (outlineContains(o, m, p)) return p;
  if (o.count == 1) return m(o.point(0));
  Vector2 best = m(o.point(0));
  float bestDist = std::numeric_limits<float>::infinity();
  // A closed triangle has 3 segments, an open chain of 3 points only 2.
  size_t segments = o.kind == Outline2D::Kind::Closed && o.count >= 3 ? o.count : o.count - 1;
  for (size_t i = 0; i < segments; ++i) {
    Vector2 q = nearestOnSegment(m(o.point(i)), m(o.point((i + 1) % o.count)), p);
    float d = (q - p).sqrMagnitude();
    if (d < bestDist) {
      bestDist = d;
      best = q;
    }
  }
  return best;
}

}  // namespace kestrane
