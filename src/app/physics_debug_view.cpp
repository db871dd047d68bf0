/*
 * Draws the state of both physics worlds into the render system's debug overlay. An observer adds
 * 2D casts to a shared list as they are made; one overlay source then draws the Box2D fixtures,
 * contacts and listed casts and empties the list, while a second draws the 3D colliders, touching
 * points and particles. Nothing is recorded or drawn until the install function has hooked all
 * three up.
 */
#include "app/physics_debug_view.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "platform/physics2d/physics2d.h"
#include "platform/particles/particle_system.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/render/render_system.h"

namespace kestrane {

namespace {

// A cast's outcome copied by value, so that it can be drawn later whatever has become of the
// collider it hit. `end` is where the cast shape stops and `point` is where it touches; for a
// circle cast the two differ.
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

// A negative or infinite distance counts as unlimited. The direction is normalized first, so a
// miss from (0, 0) along (2, 0) with distance 3 ends at (3, 0), and an unlimited one at (50, 0).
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

// Shape points are local to the body, so each goes through `xf` first. The circle's radius does
// not, because a b2Transform only rotates and moves.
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
      // The modulo closes the outline: with 4 vertices, i = 3 joins vertex 3 to vertex 0.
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
      // No modulo here: an open chain must stay open, and Box2D stores a loop with its first
      // vertex repeated at the end.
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
      // Box2D lists a contact as soon as the bounding boxes overlap, before the shapes touch.
      if (!c->IsTouching()) continue;
      b2WorldManifold m;
      c->GetWorldManifold(&m);
      // Only the first pointCount entries of the manifold are filled; for a sensor that is none.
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
  // Without this, old casts would be drawn again on each fill, and a list that had reached 4096
  // would take no new ones.
  casts().clear();
}

// A 3D shape as the camera sees it: a sphere as its outline circle, a box by its twelve edges,
// a capsule by its two end circles and the four lines joining them.
void drawShape3D(DebugOverlay& o, const Pose3D& at, const Shape3D& s, Color c) {
  auto world = [&](Vector3 local) { return at.position + at.rotation * local; };
  switch (s.kind) {
    case Shape3D::Kind::Sphere: o.circle(at.position, s.radius, c); break;
    case Shape3D::Kind::Box: {
      const Vector3 h = s.size * 0.5f;
      Vector3 corner[8];
      // The three low bits of i pick the signs: i = 5 (binary 101) is the corner (+x, -y, +z).
      for (int i = 0; i < 8; ++i) corner[i] = world({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
      // Corners on a common edge differ in one bit. Drawing only from the end where that bit is
      // clear gives each edge once: corner 0 goes to 1, 2 and 4, corner 7 to none.
      for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
          if (!(i & bit)) o.line(corner[i], corner[i | bit], c);
      break;
    }
    case Shape3D::Kind::Capsule: {
      // The height includes both round ends: height 2 with radius 0.5 leaves half = 0.5. A height
      // below the diameter is clamped to 0, and the two end circles coincide.
      const float half = std::fmax(s.height * 0.5f - s.radius, 0.0f);
      Vector3 axis, across;
      if (s.direction == 0) axis = {1, 0, 0}, across = {0, 1, 0};
      else if (s.direction == 2) axis = {0, 0, 1}, across = {0, 1, 0};
      else axis = {0, 1, 0}, across = {1, 0, 0};
      const Vector3 top = world(axis * half), bottom = world(axis * -half);
      o.circle(top, s.radius, c);
      o.circle(bottom, s.radius, c);
      const Vector3 side = at.rotation * across * s.radius;
      o.line(top + side, bottom + side, c);
      o.line(top - side, bottom - side, c);
      break;
    }
  }
}

void fill3D(DebugOverlay& o) {
  Physics3DWorld& w = Physics3DWorld::instance();
  if (!w.world()) return;
  Pose3D at;
  Shape3D shape;
  for (const Collider* c : w.colliders())
    if (c->simulatedShape(at, shape)) drawShape3D(o, at, shape, c->isTrigger ? DebugOverlay::kTrigger : DebugOverlay::kCollider);
  w.contacts().forEachTouchingPoint([&](Vector3 p) { o.point(p, DebugOverlay::kContact); });
  // Particle systems are found among the world's followers; the cast passes over followers of
  // other kinds.
  for (const Physics3DFollower* f : w.followers())
    if (const auto* ps = dynamic_cast<const ParticleSystem*>(f); ps && ps->isActiveAndEnabled())
      for (const ParticleSystem::Particle& p : ps->particles()) o.point(p.position, DebugOverlay::kRay);
}

}  // namespace

// Repeated calls return early, since adding the sources again would draw the shapes twice.
void installPhysicsDebugView() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Physics2D::castObserver = &recordCast;
  renderSystem().addDebugOverlaySource(&fill);
  renderSystem().addDebugOverlaySource(&fill3D);
}

}  // namespace kestrane
