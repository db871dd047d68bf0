/*
 * Draws the 2D physics into the render system's debug overlay. recordCast, installed as the cast
 * observer of Physics2D, stores casts in one shared list; fill, installed as an overlay source,
 * draws the Box2D fixtures and touching contacts straight from the world, then the recorded casts,
 * and empties the list.
 */
#include "app/physics_debug_view.h"

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/render/render_system.h"

namespace kestrane {

namespace {

struct Cast {
  Vector2 origin, direction;
  float distance, radius;
  bool hit;
  Vector2 end, point, normal;
  Color color;
};

// Casts since the overlay was last filled; the storage is kept from frame to frame.
std::vector<Cast>& casts() {
  static std::vector<Cast> list;
  return list;
}

// How far an unlimited cast that hits nothing is drawn.
constexpr float kMissLength = 50;
// How long the normal at a hit point is drawn.
constexpr float kNormalLength = 0.4f;

// A negative or infinite distance counts as unlimited. A miss to the right from (0, 0) ends at (3,
// 0) with distance 3 and at (50, 0) without a limit. A hit ends at the centroid, where the centre
// of a cast circle stopped, while the contact itself is kept in point.
void recordCast(Vector2 origin, Vector2 direction, float distance, float radius, const RaycastHit2D& hit) {
  const Vector2 dir = direction.normalized();
  const bool limited = distance >= 0 && distance < Physics2D::Infinity;
  const Color* own = Physics2D::CastColor::current();
  Cast c{origin, dir, distance, radius, static_cast<bool>(hit), {}, {}, hit.normal, own ? *own : DebugOverlay::kRay};
  c.end = c.hit ? hit.centroid : origin + dir * (limited ? distance : kMissLength);
  c.point = hit.point;
  std::vector<Cast>& list = casts();
  if (list.size() < 4096) list.push_back(c);  // a runaway caster does not grow the list for ever
}

Vector3 at(const b2Vec2& v) { return {v.x, v.y, 0}; }

void drawFixture(DebugOverlay& o, const b2Fixture& f, const b2Transform& xf) {
  const Color c = f.IsSensor() ? DebugOverlay::kTrigger : DebugOverlay::kCollider;
  const b2Shape* shape = f.GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      const auto* s = static_cast<const b2CircleShape*>(shape);
      o.circle(at(b2Mul(xf, s->m_p)), s->m_radius, c);
      break;
    }
    case b2Shape::e_polygon: {
      const auto* s = static_cast<const b2PolygonShape*>(shape);
      // The modulo joins the last vertex to the first: with 4 vertices, the last line runs from
      // vertex 3 to vertex 0.
      for (int i = 0; i < s->m_count; ++i)
        o.line(at(b2Mul(xf, s->m_vertices[i])), at(b2Mul(xf, s->m_vertices[(i + 1) % s->m_count])), c);
      break;
    }
    case b2Shape::e_edge: {
      const auto* s = static_cast<const b2EdgeShape*>(shape);
      o.line(at(b2Mul(xf, s->m_vertex1)), at(b2Mul(xf, s->m_vertex2)), c);
      break;
    }
    case b2Shape::e_chain: {
      const auto* s = static_cast<const b2ChainShape*>(shape);
      // No wrap here: a chain may be open, and Box2D stores a loop with its first vertex repeated
      // at the end.
      for (int i = 0; i + 1 < s->m_count; ++i)
        o.line(at(b2Mul(xf, s->m_vertices[i])), at(b2Mul(xf, s->m_vertices[i + 1])), c);
      break;
    }
    default: break;
  }
}

void fill(DebugOverlay& o) {
  if (b2World* world = Physics2DWorld::instance().world()) {
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) drawFixture(o, *f, b->GetTransform());
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
      // Box2D also lists contacts whose bounding boxes merely overlap; those are left out.
      if (!c->IsTouching()) continue;
      b2WorldManifold m;
      c->GetWorldManifold(&m);
      for (int i = 0; i < c->GetManifold()->pointCount; ++i) o.point(at(m.points[i]), DebugOverlay::kContact);
    }
  }
  for (const Cast& c : casts()) {
    o.line(Vector3(c.origin), Vector3(c.end), c.color);
    if (c.radius > 0) o.circle(Vector3(c.end), c.radius, c.color);
    if (c.hit) {
      o.point(Vector3(c.point), DebugOverlay::kContact);
      o.line(Vector3(c.point), Vector3(c.point + c.normal * kNormalLength), c.color);
    }
  }
  // Draws each cast in one frame only and makes room again under the limit in recordCast.
  casts().clear();
}

}  // namespace

// beginRendering may call this again in the same process, as after a hot reload; the flag keeps
// the source from being added twice.
void installPhysicsDebugView() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Physics2D::castObserver = &recordCast;
  renderSystem().addDebugOverlaySource(&fill);
}

}  // namespace kestrane
