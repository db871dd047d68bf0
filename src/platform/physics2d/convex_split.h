#pragma once
// Splitting a polygon outline into convex pieces, since Box2D only simulates convex polygons
// of a few vertices each.
#include <cstddef>
#include <vector>

#include "platform/engine/math.h"

namespace kestrane {

// True when every turn of the closed outline goes the same way (straight runs allowed).
bool isConvexOutline(const Vector2* points, size_t count);

// Fills `pieces` with convex, counter-clockwise polygons of at most `maxVertices` vertices that
// together cover the outline. Repeated and collinear points are dropped; an outline without area
// gives no pieces. A self-crossing outline that cannot be split is covered by its convex hull.
void splitIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxVertices,
                           std::vector<std::vector<Vector2>>& pieces);

}  // namespace kestrane
