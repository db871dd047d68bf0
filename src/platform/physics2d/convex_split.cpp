/*
 * Cuts an outline into convex, counter-clockwise polygons of bounded size. The points are cleaned
 * and wound counter-clockwise first; a convex result goes straight to a fan, any other is clipped
 * into triangles that are then merged greedily across shared edges. When no ear can be clipped,
 * the convex hull is fanned instead. Triangles and merged polygons are lists of indices into the
 * cleaned points, so shared edges are found by comparing integers, and coordinates are copied out
 * only at the end.
 */
#include "platform/physics2d/convex_split.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

namespace {

// Points closer than this count as one; squared lengths are compared with its square to avoid a
// root.
constexpr float kWeld = 1e-5f;

float cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Positive when the path bends left at b: (0,0), (1,0), (1,1) gives 1, twice the area of that
// triangle.
float turn(Vector2 a, Vector2 b, Vector2 c) { return cross(b - a, c - b); }

// A turn this small against the edge lengths is a straight run.
bool straight(Vector2 a, Vector2 b, Vector2 c) {
  // Scaling by both edge lengths makes this a limit on the sine of the bend, so it works alike for
  // small and large outlines.
  return std::fabs(turn(a, b, c)) <= 1e-6f * (b - a).magnitude() * (c - b).magnitude();
}

float signedArea(const std::vector<Vector2>& p) {
  float s = 0;
  // Shoelace sum: counter-clockwise outlines come out positive, so the unit square gives 2 here
  // and 1 after halving.
  for (size_t i = 0; i < p.size(); ++i) s += cross(p[i], p[(i + 1) % p.size()]);
  return s * 0.5f;
}

std::vector<Vector2> cleaned(const std::vector<Vector2>& outline) {
  std::vector<Vector2> p;
  for (Vector2 v : outline)
    if (p.empty() || (v - p.back()).sqrMagnitude() > kWeld * kWeld) p.push_back(v);
  while (p.size() > 1 && (p.back() - p.front()).sqrMagnitude() <= kWeld * kWeld) p.pop_back();
  // Dropping a point gives its neighbours a new turn, so passes repeat until one finds nothing to
  // drop.
  bool removed = true;
  while (removed && p.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      size_t n = p.size();
      if (straight(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) {
        p.erase(p.begin() + static_cast<long>(i));
        removed = true;
      }
    }
  }
  return p;
}

bool insideTriangle(Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
  // Slightly below zero, so a point lying on an edge counts as inside and blocks the ear. The
  // triangle has to be counter-clockwise.
  const float e = -1e-7f;
  return turn(a, b, q) >= e && turn(b, c, q) >= e && turn(c, a, q) >= e;
}

// Each clipped ear takes one index away, so 5 points give 3 triangles. On failure `tris` keeps the
// ears found so far, and the caller must not use them.
bool earClip(const std::vector<Vector2>& p, std::vector<std::vector<int>>& tris) {
  std::vector<int> idx(p.size());
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
  while (idx.size() > 3) {
    size_t m = idx.size();
    bool found = false;
    for (size_t k = 0; k < m && !found; ++k) {
      int i0 = idx[(k + m - 1) % m], i1 = idx[k], i2 = idx[(k + 1) % m];
      // In a counter-clockwise outline only a left turn can be an ear's tip.
      if (turn(p[i0], p[i1], p[i2]) <= 0) continue;
      bool blocked = false;
      for (int j : idx) {
        if (j == i0 || j == i1 || j == i2) continue;
        Vector2 q = p[j];
        // An outline that touches itself can hold one position under two indices; such a twin of a
        // corner must not block the ear.
        bool atCorner = (q - p[i0]).sqrMagnitude() <= kWeld * kWeld || (q - p[i1]).sqrMagnitude() <= kWeld * kWeld ||
                        (q - p[i2]).sqrMagnitude() <= kWeld * kWeld;
        if (!atCorner && insideTriangle(q, p[i0], p[i1], p[i2])) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      tris.push_back({i0, i1, i2});
      idx.erase(idx.begin() + static_cast<long>(k));
      found = true;
    }
    if (!found) return false;
  }
  tris.push_back({idx[0], idx[1], idx[2]});
  return true;
}

bool convexIndices(const std::vector<Vector2>& p, const std::vector<int>& poly) {
  size_t n = poly.size();
  // The tolerance lets a merged polygon keep nearly straight corners.
  for (size_t i = 0; i < n; ++i)
    if (turn(p[poly[(i + n - 1) % n]], p[poly[i]], p[poly[(i + 1) % n]]) < -1e-7f) return false;
  return true;
}

// Joins two pieces across a shared edge when the result is still convex and small enough.
bool tryMerge(const std::vector<Vector2>& p, std::vector<int>& a, const std::vector<int>& b, size_t maxVertices) {
  // The two ends of the shared edge are in both pieces, so two triangles make 3 + 3 - 2 = 4
  // vertices.
  if (a.size() + b.size() - 2 > maxVertices) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    int from = a[k], to = a[(k + 1) % a.size()];
    for (size_t l = 0; l < b.size(); ++l) {
      // Both pieces wind the same way, so they run along their shared edge in opposite directions.
      if (b[l] != to || b[(l + 1) % b.size()] != from) continue;
      std::vector<int> merged;
      // Walks all of `a` from `to` round to `from`, then the rest of `b`: {0,1,2} and {0,2,3}
      // share 2-0 and give {0,1,2,3}.
      for (size_t i = 0; i < a.size(); ++i) merged.push_back(a[(k + 1 + i) % a.size()]);
      for (size_t i = 2; i < b.size(); ++i) merged.push_back(b[(l + i) % b.size()]);
      if (!convexIndices(p, merged)) return false;
      a = std::move(merged);
      return true;
    }
  }
  return false;
}

// Builds the lower chain from left to right and the upper one back, popping every corner that does
// not turn left. Needs at least one point, as the second loop starts at size - 1.
std::vector<Vector2> convexHull(std::vector<Vector2> p) {
  std::sort(p.begin(), p.end(), [](Vector2 u, Vector2 v) { return u.x != v.x ? u.x < v.x : u.y < v.y; });
  std::vector<Vector2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // `t` keeps the way back from popping points of the finished lower chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again, so that repeat is cut off.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

// A convex outline with too many vertices becomes a fan of pieces around its first vertex.
void fan(const std::vector<Vector2>& hull, size_t maxVertices, std::vector<std::vector<Vector2>>& pieces) {
  if (hull.size() < 3) return;
  for (size_t start = 1; start + 1 < hull.size();) {
    // The next piece starts where this one ends, so no gap is left. With 10 points and a limit of
    // 8 the pieces are 0,1-7 and 0,7-9. A limit below 3 would never advance.
    size_t end = std::min(start + maxVertices - 2, hull.size() - 1);
    std::vector<Vector2> piece{hull[0]};
    for (size_t i = start; i <= end; ++i) piece.push_back(hull[i]);
    pieces.push_back(std::move(piece));
    start = end;
  }
}

}  // namespace

bool isConvexOutline(const Vector2* p, size_t n) {
  if (n < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    if (straight(a, b, c)) continue;
    int s = turn(a, b, c) > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // Still zero when every corner was straight, so a flat outline is not convex.
  return sign != 0;
}

void splitIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxVertices,
                           std::vector<std::vector<Vector2>>& pieces) {
  pieces.clear();
  maxVertices = std::max<size_t>(maxVertices, 3);
  std::vector<Vector2> p = cleaned(outline);
  if (p.size() < 3) return;
  float area = signedArea(p);
  if (std::fabs(area) <= 1e-9f) return;
  // The ear, inside and merge tests all take a left turn as convex, so the winding has to be
  // settled first.
  if (area < 0) std::reverse(p.begin(), p.end());

  if (isConvexOutline(p.data(), p.size())) {
    fan(p, maxVertices, pieces);
    return;
  }
  std::vector<std::vector<int>> polys;
  if (!earClip(p, polys)) {
    fan(convexHull(p), maxVertices, pieces);
    return;
  }
  // The search restarts after every merge, since a grown polygon may now fit a neighbour it was
  // compared with before. Each merge shortens the list, so this ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < polys.size() && !merged; ++i)
      for (size_t j = i + 1; j < polys.size() && !merged; ++j)
        if (tryMerge(p, polys[i], polys[j], maxVertices)) {
          polys.erase(polys.begin() + static_cast<long>(j));
          merged = true;
        }
  }
  for (const auto& poly : polys) {
    std::vector<Vector2> piece;
    for (int i : poly) piece.push_back(p[i]);
    pieces.push_back(std::move(piece));
  }
}

}  // namespace kestrane
