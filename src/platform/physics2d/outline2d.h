#pragma once
// The shape of a 2D collider in its object's local plane, as every collider kind describes it:
// a circle, a closed outline (box, polygon) or an open chain of segments (edge).
#include <cstddef>

#include "platform/physics2d/affine2d.h"

namespace kestrane {

struct Outline2D {
  enum class Kind { Circle, Closed, Open };
  Kind kind = Kind::Closed;
  Vector2 offset;            // added to every point (and to the circle's centre)
  float radius = 0;          // circles
  const Vector2* points = nullptr;
  size_t count = 0;

  // An outline through a list of points (polygons, edges).
  static Outline2D through(Kind kind, Vector2 offset, const Vector2* points, size_t count) {
    Outline2D o;
    o.kind = kind;
    o.offset = offset;
    o.points = points;
    o.count = count;
    return o;
  }

  Vector2 point(size_t i) const { return points[i] + offset; }
  // An outline needs three points to enclose anything; fewer make segments at most.
  bool hasArea() const { return kind == Kind::Circle ? radius > 0 : kind == Kind::Closed && count >= 3; }
};

// Geometry in the world, with the outline mapped by `toWorld`.
Vector2 closestPointOn(const Outline2D& o, const Affine2D& toWorld, Vector2 p);
bool outlineContains(const Outline2D& o, const Affine2D& toWorld, Vector2 p);

}  // namespace kestrane
