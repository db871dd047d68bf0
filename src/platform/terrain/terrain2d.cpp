/*
 * Keeps a drawn and collidable ground in step with an editable path. Awake attaches the collider
 * and builds everything; later edits change only path, and Rebuild compares it with built_, the
 * copy from the last build, to find what to remake. An open path becomes one strip per segment,
 * which can be remade singly; a closed one is split into convex pieces and is always rebuilt
 * whole. Rendering uses the built shapes, so an edit is not drawn until Rebuild.
 */
#include "platform/terrain/terrain2d.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics2d/convex_split.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/polygon_collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(Terrain2D, Component) {
  return b.doc("Ground made from a path of points: filled, edged, with a collider, rebuilt whole or only where it changed.").base(Renderer::Type())
      .field("path", &Terrain2D::path, "The ground's points in the object's local plane.")
      .field("closed", &Terrain2D::closed, "On: the path is a closed outline filled inside; off: filled down to bottom.")
      .field("bottom", &Terrain2D::bottom, "Local y an open path's fill reaches down to.")
      .field("fillColor", &Terrain2D::fillColor, "Colour of the fill (tints the material's texture when it has one).")
      .field("edgeColor", &Terrain2D::edgeColor, "Colour of the edge line along the path.")
      .field("edgeWidth", &Terrain2D::edgeWidth, "Width of the edge line, world units (0: no edge).")
      .field("collider", &Terrain2D::collider, "The collider made along the path: None, Edge (along the path) or Polygon (around the filled area).")
      .field("fullBuilds", &Terrain2D::fullBuilds, kFieldReadOnly, "Working state: whole rebuilds so far.")
      .field("partialBuilds", &Terrain2D::partialBuilds, kFieldReadOnly, "Working state: partial rebuilds so far.")
      .method("pointCount", &Terrain2D::pointCount, "How many points the path has.")
      .method("GetPoint", &Terrain2D::GetPoint, "The point at an index (the origin outside the path).")
      .method("SetPoint", &Terrain2D::SetPoint, "Moves the point at an index (ignored outside the path); seen after Rebuild.")
      .method("Rebuild", &Terrain2D::Rebuild, "Remakes fill and collider now: whole with true, else only next to changed points.")
      .build();
}

Vector2 Terrain2D::GetPoint(int index) const {
  return index >= 0 && index < pointCount() ? path[static_cast<size_t>(index)] : Vector2{};
}

void Terrain2D::SetPoint(int index, Vector2 point) {
  if (index >= 0 && index < pointCount()) path[static_cast<size_t>(index)] = point;
}

// The collider comes first, because buildAll fills its points and hands it to the physics world.
void Terrain2D::Awake() {
  attachCollider();
  buildAll();
}

// A collider already on the object is reused, and its points are then overwritten by the build.
// With None the reference stays empty and later steps skip the collider. Rebuild does not come
// back here, so a change of kind after Awake is not picked up by it.
void Terrain2D::attachCollider() {
  GameObject& o = gameObject();
  Collider2D* c = nullptr;
  if (collider == TerrainCollider::Edge) {
    c = o.GetComponent<EdgeCollider2D>();
    if (!c) c = o.AddComponent<EdgeCollider2D>();
  } else if (collider == TerrainCollider::Polygon) {
    c = o.GetComponent<PolygonCollider2D>();
    if (!c) c = o.AddComponent<PolygonCollider2D>();
  }
  collider_ = Ref<Collider2D>(c);
}

// An edge follows the path (round a closed one back to its start); a polygon goes round the
// filled area.
void Terrain2D::fillColliderPoints() {
  Collider2D* c = collider_.get();
  if (!c) return;
  if (auto* edge = dynamic_cast<EdgeCollider2D*>(c)) {
    edge->points.assign(path.begin(), path.end());
    // The edge collider's points are a chain, so the start is repeated to close it: A, B, C
    // becomes A, B, C, A.
    if (closed && !path.empty()) edge->points.push_back(path.front());
  } else if (auto* polygon = dynamic_cast<PolygonCollider2D*>(c)) {
    polygon->points.assign(path.begin(), path.end());
    if (!closed && !path.empty()) {
      // Last point first, then the first one: this order carries the outline on round the area
      // instead of crossing it.
      polygon->points.push_back(bottomOf(path.back()));
      polygon->points.push_back(bottomOf(path.front()));
    }
  }
}

void Terrain2D::buildAll() {
  ++fullBuilds;
  // The copy is what Rebuild compares against and what the edge line is drawn from.
  built_.assign(path.begin(), path.end());
  strips_.clear();
  pieces_.clear();
  pieceSizes_.clear();
  if (!closed) {
    // Four points make three strips. The test keeps an empty path from wrapping 0 - 1 round to a
    // huge size.
    strips_.resize(path.size() > 0 ? path.size() - 1 : 0);
    buildSegments(0, path.size());
  } else if (path.size() >= 3) {
    // A convex piece is drawn as a fan of quadrilaterals (a last triangle repeats a point).
    std::vector<std::vector<Vector2>> convex;
    splitIntoConvexPieces(path, kMaxConvexPoints, convex);
    for (const auto& piece : convex)
      for (size_t k = 1; k + 1 < piece.size(); k += 2) {
        // Each step takes two triangles of the fan. Five points give 0,1,2,3 and then 0,3,4,4,
        // where the index is held to the last point and the size is noted as 3.
        const Vector2 last = piece[std::min(k + 2, piece.size() - 1)];
        pieces_.push_back({piece[0], piece[k], piece[k + 1], last});
        pieceSizes_.push_back(k + 2 < piece.size() ? 4 : 3);
      }
  }
  fillColliderPoints();
  // Comes after the points are filled in, as the world builds its shapes from them.
  if (Collider2D* c = collider_.get()) Physics2DWorld::instance().rebuild(*c);
}

// The fill under the segments that touch points [first, end).
void Terrain2D::buildSegments(size_t first, size_t end) {
  // A point touches the segment before it and the one after it. Moving point 3 gives the range [3,
  // 4) and remakes segments 2 and 3; the last point has no segment after it, hence the limit on
  // the end.
  const size_t firstSegment = first > 0 ? first - 1 : 0;
  const size_t endSegment = std::min(end, strips_.size());
  for (size_t s = firstSegment; s < endSegment; ++s) {
    const Vector2 a = path[s], b = path[s + 1];
    strips_[s] = {a, b, bottomOf(b), bottomOf(a)};
  }
}

void Terrain2D::Rebuild(bool full) {
  // A partial rebuild needs an open path with as many points as last time, and one strip per
  // segment. The strip count also catches a path that was closed at the last build, which left no
  // strips. Only points are compared below, so a new bottom reaches all the strips only through a
  // full rebuild.
  const bool sameShape = !closed && path.size() == built_.size() && path.size() == strips_.size() + 1;
  if (full || !sameShape) {
    buildAll();
    return;
  }
  // What changed since the last build.
  size_t first = 0, end = path.size();
  while (first < end && path[first] == built_[first]) ++first;
  while (end > first && path[end - 1] == built_[end - 1]) --end;
  if (first == end) return;
  ++partialBuilds;
  std::copy(path.begin() + static_cast<std::ptrdiff_t>(first), path.begin() + static_cast<std::ptrdiff_t>(end),
            built_.begin() + static_cast<std::ptrdiff_t>(first));
  buildSegments(first, end);
  Collider2D* c = collider_.get();
  if (!c) return;
  if (auto* edge = dynamic_cast<EdgeCollider2D*>(c)) {
    edge->points.overwrite(first, path.begin() + static_cast<std::ptrdiff_t>(first),
                           path.begin() + static_cast<std::ptrdiff_t>(end));
    // When the world cannot replace just these segments, the whole collider is rebuilt from the
    // points already overwritten.
    if (!Physics2DWorld::instance().rebuildSegments(*c, first, end)) Physics2DWorld::instance().rebuild(*c);
  } else {
    // A polygon is split into convex pieces as a whole.
    fillColliderPoints();
    Physics2DWorld::instance().rebuild(*c);
  }
}

// Measured from path, not from the built copy, so moved points count here even before Rebuild. An
// empty path gives a box of no size at the object's position.
Bounds Terrain2D::bounds() const {
  const Transform& t = transform();
  if (path.empty()) return {t.position(), {}};
  Bounds b{t.TransformPoint(path[0]), {}};
  for (Vector2 p : path) b.encapsulate(t.TransformPoint(p));
  if (!closed) {
    b.encapsulate(t.TransformPoint(bottomOf(path.front())));
    b.encapsulate(t.TransformPoint(bottomOf(path.back())));
  }
  return b;
}

void Terrain2D::prepare() const {
  Renderer::prepare();
  fillTexture_.get(material.mainTexture.name);
}

// The texture lies flat on the object's plane at its sprite's texels per unit, repeating, with
// the material's scale and offset (in texture sizes); the map is taken at the object's origin.
static bool textureMap(const RenderContext& ctx, const Transform& t, const Sprite& sprite, const Material& m,
                       TextureDraw& d) {
  // Projecting the local origin and the ends of both unit axes gives the screen vectors of one
  // local unit; dividing by texels per unit makes them the step of one texel. At 100 texels per
  // unit and scale 2, su is 200, so a texture 100 texels wide repeats twice per unit. A scale of 0
  // counts as 1, which avoids a division by zero.
  Vector2 o, x, y;
  if (!ctx.view.project(t.TransformPoint({0, 0, 0}), o) || !ctx.view.project(t.TransformPoint({1, 0, 0}), x) ||
      !ctx.view.project(t.TransformPoint({0, 1, 0}), y))
    return false;
  // Texels per local unit: a larger scale repeats the texture more often.
  const float su = sprite.pixelsPerUnit * (m.mainTextureScale.x != 0 ? m.mainTextureScale.x : 1);
  const float sv = sprite.pixelsPerUnit * (m.mainTextureScale.y != 0 ? m.mainTextureScale.y : 1);
  d.texture = &sprite.texture;
  d.origin = o;
  d.du = (x - o) / su;
  d.dv = (o - y) / sv;  // rows run down the world
  d.offsetU = m.mainTextureOffset.x * static_cast<float>(sprite.texture.width());
  // Negated for the same reason as dv: rows count downwards, while a positive offset counts
  // upwards.
  d.offsetV = -m.mainTextureOffset.y * static_cast<float>(sprite.texture.height());
  d.wrap = true;
  return true;
}

void Terrain2D::render(RenderContext& ctx) const {
  const Transform& t = transform();
  const Color fillShade = shade(ctx, fillColor);
  const Rgba8 fill = toRgba8(fillShade);
  TextureDraw map;
  const Sprite* sprite = material.mainTexture.isNone() ? nullptr : fillTexture_.get(material.mainTexture.name);
  const bool textured = sprite && textureMap(ctx, t, *sprite, material, map);
  map.tint = tintOf(fillShade);
  Vector2 quad[4];
  auto drawQuad = [&](const std::array<Vector2, 4>& q, int count) {
    // One corner that cannot be projected drops the whole shape.
    for (int k = 0; k < count; ++k)
      if (!ctx.view.project(t.TransformPoint(q[static_cast<size_t>(k)]), quad[k])) return;
    if (textured) ctx.list.texturedPolygon(quad, count, map);
    else ctx.list.polygon(quad, count, fill);
  };
  for (const auto& s : strips_) drawQuad(s, 4);
  for (size_t k = 0; k < pieces_.size(); ++k) drawQuad(pieces_[k], pieceSizes_[k]);

  // The edge along the path as built, with round joints.
  const size_t n = built_.size();
  if (edgeWidth <= 0 || n < 2) return;
  screen_.resize(n);
  for (size_t k = 0; k < n; ++k)
    if (!ctx.view.project(t.TransformPoint(built_[k]), screen_[k])) return;
  const Rgba8 edge = toRgba8(shade(ctx, edgeColor));
  // The width is measured at the first point and used for the whole line. Half a pixel is the
  // least, so a distant edge stays one pixel wide: width 0.1 at 50 pixels per unit gives 2.5, at 4
  // it is raised from 0.2 to 0.5.
  const float half = std::max(edgeWidth * ctx.view.pixelsPerUnitAt(t.TransformPoint(built_[0])) * 0.5f, 0.5f);
  // A closed path has one segment more, from the last point back to point 0 through the modulo
  // below.
  const size_t segments = closed ? n : n - 1;
  for (size_t s = 0; s < segments; ++s) {
    const Vector2 a = screen_[s], b = screen_[(s + 1) % n];
    const Vector2 d = b - a;
    const float len = d.magnitude();
    // Points that fall together on screen have no direction, and dividing by their length would
    // spoil the normal.
    if (len < 1e-4f) continue;
    // The segment turned a quarter and scaled to half the width: (10, 0) with half 2 gives (0, 2).
    const Vector2 normal{-d.y / len * half, d.x / len * half};
    const Vector2 strip[4] = {a + normal, b + normal, b - normal, a - normal};
    ctx.list.polygon(strip, 4, edge);
    // Covers the wedge left open where two strips meet at an angle; thinner lines go without.
    if (half >= 1.5f) ctx.list.circle(b, half, edge);
  }
}

}  // namespace kestrane
