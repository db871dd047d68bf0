/*
 * Builds the Box2D fixtures of one collider from its outline and its link, which brings the
 * placement, material, trigger flag and convex pieces. Closed outlines are split beforehand by
 * splitOutline; makeFixtures then only maps the stored pieces into the body's frame and drops
 * parts that are too small or out of reach.
 */
#include "platform/physics2d/fixture_builder.h"

#include <cmath>

#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/convex_split.h"
#include "platform/physics2d/physics_values.h"

namespace kestrane {

namespace {

b2Vec2 toB2(Vector2 v) { return {v.x, v.y}; }

// Finite and within the physics' reach.
bool finite(Vector2 v) { return withinReach(v); }

// Box2D turns a polygon it cannot use into an unrelated box; refuse it before that happens.
bool usablePolygon(const b2Vec2* v, int n) {
  int distinct = 0;
  for (int i = 0; i < n; ++i) {
    if (!withinReach(Vector2{v[i].x, v[i].y})) return false;
    bool apart = true;
    // A corner counts only when it is farther than the slop from every corner before it.
    for (int j = 0; j < i; ++j)
      if (b2DistanceSquared(v[i], v[j]) <= b2_linearSlop * b2_linearSlop) apart = false;
    if (apart) ++distinct;
  }
  float area = 0;
  // Twice the signed area, measured from v[0] to keep the numbers small; the sign is ignored, as a
  // mirrored placement flips it.
  for (int i = 0; i < n; ++i) area += b2Cross(v[i] - v[0], v[(i + 1) % n] - v[0]);
  return distinct >= 3 && std::fabs(area) * 0.5f > 1e-6f;
}

}  // namespace

void splitOutline(const Outline2D& o, std::vector<std::vector<Vector2>>& pieces) {
  pieces.clear();
  if (o.kind != Outline2D::Kind::Closed || o.count < 3) return;
  std::vector<Vector2> outline(o.points, o.points + o.count);
  splitIntoConvexPieces(outline, b2_maxPolygonVertices, pieces);
}

void makeFixtures(b2Body& body, Collider2D& owner, const Outline2D& o, const ColliderLink& link,
                  std::vector<b2Fixture*>& out) {
  out.clear();
  const Affine2D& m = link.placement;
  b2FixtureDef def;
  // fmax also turns a NaN into 0.
  def.friction = std::fmax(0.0f, link.material.friction);
  def.restitution = std::fmax(0.0f, link.material.bounciness);
  def.isSensor = link.trigger;
  def.density = link.trigger ? 0.0f : 1.0f;  // triggers add no mass
  // Queries read the collider back from this pointer, so it must outlive its fixtures.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&owner);

  if (o.kind == Outline2D::Kind::Circle) {
    b2CircleShape s;
    Vector2 c = m(o.offset);
    s.m_p = toB2(c);
    s.m_radius = o.radius * m.radiusScale();
    if (s.m_radius > 1e-4f && s.m_radius <= kPhysicsReach && finite(c)) {
      // CreateFixture copies the shape, so a local one will do.
      def.shape = &s;
      out.push_back(body.CreateFixture(&def));
    }
    return;
  }
  if (o.kind == Outline2D::Kind::Closed && o.count >= 3) {
    for (const auto& piece : link.pieces) {
      // Holds a piece only because splitOutline passes this same limit on to the splitter.
      b2Vec2 v[b2_maxPolygonVertices];
      int n = 0;
      for (Vector2 p : piece) v[n++] = toB2(m(p + o.offset));
      if (!usablePolygon(v, n)) continue;
      b2PolygonShape s;
      s.Set(v, n);
      def.shape = &s;
      out.push_back(body.CreateFixture(&def));
    }
    return;
  }
  // Writing i + 1 < count keeps a count of 0 from wrapping. Closed outlines with fewer than three
  // points also end up here.
  for (size_t i = 0; i + 1 < o.count; ++i) {
    b2Vec2 v1 = toB2(m(o.point(i))), v2 = toB2(m(o.point(i + 1)));
    if (!finite({v1.x, v1.y}) || !finite({v2.x, v2.y}) || b2Distance(v1, v2) <= b2_linearSlop) continue;
    b2EdgeShape s;
    s.SetTwoSided(v1, v2);
    def.shape = &s;
    out.push_back(body.CreateFixture(&def));
  }
}

}  // namespace kestrane
