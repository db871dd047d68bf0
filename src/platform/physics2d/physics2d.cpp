/*
 * Answers ray casts, circle casts and point overlaps by walking Box2D's fixtures and reporting the
 * colliders they belong to. A query first gets a world in step with the scene, then sets up a
 * filter and gathers the colliders already at its start; these either decide the result or are
 * left out of the search. For casts, the nearest remaining hit collects in a Best record, where
 * equal distances go to the collider made first. The start colliders live in one static set shared
 * by the queries, so one query must finish before the next begins.
 */
#include "platform/physics2d/physics2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics2d/contact_pairs.h"
#include "platform/physics2d/physics2d_world.h"

namespace kestrane {

namespace {

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

struct Filter {
  uint32_t mask;
  float minDepth, maxDepth;
  bool hitTriggers;

  // The null check must come first, since the later tests read the collider. The depth test comes
  // last because it costs the most.
  bool counts(b2Fixture* f) const {
    const Collider2D* c = colliderOf(f);
    if (!c || !c->isActiveAndEnabled()) return false;
    if (f->IsSensor() && !hitTriggers) return false;
    if (!LayerMask{mask}.contains(c->gameObject().layer)) return false;
    // Most casts take every depth: then the collider's world z, worked out through its
    // ancestors, is not needed.
    if (minDepth == -Physics2D::Infinity && maxDepth == Physics2D::Infinity) return true;
    float z = c->transform().position().z;
    return z >= minDepth && z <= maxDepth;
  }
};

Filter filterFor(LayerMask mask, float minDepth, float maxDepth) {
  return {mask.value, minDepth, maxDepth, Physics2D::queriesHitTriggers()};
}

// The negated comparison also catches NaN, which fails every ordered comparison: -1, NaN and
// infinity are unlimited, while 0 is not.
bool unlimited(float distance) { return !(distance >= 0) || std::isinf(distance); }

b2Vec2 toB2(Vector2 v) { return {v.x, v.y}; }
Vector2 toVector(b2Vec2 v) { return {v.x, v.y}; }

// Far enough from the origin to leave every fixture behind.
bool reach(Vector2 origin, float& out) {
  b2AABB box;
  if (!Physics2DWorld::instance().bounds(box)) return false;
  // Taking the farther side on each axis gives the farthest corner, so the length is enough in
  // whatever direction the query goes. Bounds from (-10, -5) to (10, 5) and an origin of (4, 0)
  // give 14 and 5, hence about 14.9 + 1 = 15.9.
  float dx = std::fmax(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
  float dy = std::fmax(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
  out = std::sqrt(dx * dx + dy * dy) + 1;
  return true;
}

// Colliders whose fixtures pass a test, kept once each, the first made first on request.
struct ColliderSet {
  std::vector<Collider2D*> items;
  void add(Collider2D* c) {
    if (std::find(items.begin(), items.end(), c) == items.end()) items.push_back(c);
  }
  bool has(const Collider2D* c) const { return std::find(items.begin(), items.end(), c) != items.end(); }
  Collider2D* first() const {
    Collider2D* best = nullptr;
    for (Collider2D* c : items)
      if (!best || Collider2D::madeBefore(*c, *best)) best = c;
    return best;
  }
};

// The fixtures of colliders that contain (or, with a shape, overlap) the query's start.
class StartQuery : public b2QueryCallback {
 public:
  StartQuery(const Filter& f, Vector2 p, const b2Shape* probe, ColliderSet& out)
      : filter_(f), point_(toB2(p)), probe_(probe), out_(out) {
    probeXf_.Set(point_, 0);
  }
  // Returning true keeps the box query going; false would end it early and could miss the collider
  // that was made first.
  bool ReportFixture(b2Fixture* f) override {
    if (!filter_.counts(f)) return true;
    bool inside = false;
    if (!probe_) {
      // Box2D's edge shapes contain no point, so without a probe an edge is never a start overlap;
      // with a probe it can be.
      inside = f->TestPoint(point_);
    } else {
      for (int i = 0; i < f->GetShape()->GetChildCount() && !inside; ++i)
        inside = b2TestOverlap(probe_, 0, f->GetShape(), i, probeXf_, f->GetBody()->GetTransform());
    }
    if (inside) out_.add(colliderOf(f));
    return true;
  }

 private:
  const Filter& filter_;
  b2Vec2 point_;
  const b2Shape* probe_;
  b2Transform probeXf_;
  ColliderSet& out_;
};

void findStartOverlaps(b2World& world, const Filter& f, Vector2 p, float radius, const b2Shape* probe,
                       ColliderSet& out) {
  out.items.clear();
  StartQuery q(f, p, probe, out);
  b2AABB box;
  // The box only picks candidates, which StartQuery then tests exactly. The slop keeps it from
  // shrinking to a point when the radius is 0.
  float pad = radius + b2_linearSlop;
  box.lowerBound.Set(p.x - pad, p.y - pad);
  box.upperBound.Set(p.x + pad, p.y + pad);
  world.QueryAABB(&q, box);
}

struct Best {
  Collider2D* collider = nullptr;
  float distance = 0;
  Vector2 point, normal;
  b2Fixture* fixture = nullptr;
  int child = 0;
  // The empty record must be tested for first: its distance starts at 0, which no hit could beat.
  bool better(float d, const Collider2D* c) const {
    return !collider || d < distance || (d == distance && Collider2D::madeBefore(*c, *collider));
  }
};

class RayQuery : public b2RayCastCallback {
 public:
  RayQuery(const Filter& f, const ColliderSet& skip, float length, Best& best)
      : filter_(f), skip_(skip), length_(length), best_(best) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = colliderOf(f);
    // -1 makes Box2D pass over this fixture and leave the ray's length alone, whereas 0 would end
    // the cast.
    if (!filter_.counts(f) || skip_.has(c)) return -1;
    float d = fraction * length_;
    if (best_.better(d, c)) {
      best_.collider = c;
      best_.distance = d;
      best_.point = toVector(point);
      best_.normal = toVector(normal);
    }
    return fraction;
  }

 private:
  const Filter& filter_;
  const ColliderSet& skip_;
  float length_;
  Best& best_;
};

// One walk of the broad phase for a ray. It visits every fixture whose box the ray crosses, and
// so every fixture whose box holds the origin: the colliders that contain the origin are found
// on the way, without a query of their own, while the nearest hit of the others is kept.
class RayWalk {
 public:
  RayWalk(const b2BroadPhase& broadPhase, const Filter& f, b2Vec2 origin, float length, Best& best,
          ColliderSet& inside)
      : broadPhase_(broadPhase), filter_(f), origin_(origin), length_(length), best_(best), inside_(inside) {}

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    if (!filter_.counts(f)) return input.maxFraction;
    Collider2D* c = colliderOf(f);
    const b2AABB& box = f->GetAABB(proxy->childIndex);
    const bool nearOrigin = origin_.x >= box.lowerBound.x - b2_linearSlop && origin_.x <= box.upperBound.x + b2_linearSlop &&
                            origin_.y >= box.lowerBound.y - b2_linearSlop && origin_.y <= box.upperBound.y + b2_linearSlop;
    if (nearOrigin && f->TestPoint(origin_)) {
      inside_.add(c);
      return input.maxFraction;
    }
    b2RayCastOutput out;
    if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
    const float fraction = out.fraction;
    const float d = fraction * length_;
    if (best_.better(d, c)) {
      best_.collider = c;
      best_.distance = d;
      // Fractions count along the whole way from p1 to p2, not along what is left after clipping,
      // so neither the distance nor the point needs rescaling.
      best_.point = toVector((1.0f - fraction) * input.p1 + fraction * input.p2);
      best_.normal = toVector(out.normal);
    }
    return fraction;
  }

 private:
  const b2BroadPhase& broadPhase_;
  const Filter& filter_;
  b2Vec2 origin_;
  float length_;
  Best& best_;
  ColliderSet& inside_;
};

class SweepQuery : public b2QueryCallback {
 public:
  SweepQuery(const Filter& f, const ColliderSet& skip, const b2CircleShape& circle, Vector2 origin, Vector2 dir,
             float length, Best& best)
      : filter_(f), skip_(skip), circle_(circle), length_(length), best_(best) {
    start_.Set(toB2(origin), 0);
    translation_ = toB2(dir * length);
  }
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = colliderOf(f);
    if (!filter_.counts(f) || skip_.has(c)) return true;
    // A box query has no ray to shorten, so each accepted candidate is swept over the full length
    // and Best keeps the nearest.
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2ShapeCastInput in;
      in.proxyA.Set(f->GetShape(), i);
      in.proxyB.Set(&circle_, 0);
      in.transformA = f->GetBody()->GetTransform();
      in.transformB = start_;
      in.translationB = translation_;
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) continue;
      // lambda is the share of the translation covered at contact: 0.25 of a length of 8 is a
      // distance of 2.
      float d = out.lambda * length_;
      if (best_.better(d, c)) {
        best_.collider = c;
        best_.distance = d;
        best_.fixture = f;
        best_.child = i;
      }
    }
    return true;
  }

 private:
  const Filter& filter_;
  const ColliderSet& skip_;
  const b2CircleShape& circle_;
  b2Transform start_;
  b2Vec2 translation_;
  float length_;
  Best& best_;
};

// The point of one fixture's surface nearest to p (the shape itself, without Box2D's skin).
Vector2 nearestOnFixture(b2Fixture* f, int child, Vector2 p) {
  b2DistanceInput in;
  in.proxyA.Set(f->GetShape(), child);
  // This changes the proxy's copy of the radius, not the shape. A circle's radius is its real
  // surface and has to stay; on the other shapes it is only the skin.
  if (f->GetShape()->GetType() != b2Shape::e_circle) in.proxyA.m_radius = 0;
  b2CircleShape dot;
  dot.m_radius = 0;
  in.proxyB.Set(&dot, 0);
  in.transformA = f->GetBody()->GetTransform();
  in.transformB.Set(toB2(p), 0);
  in.useRadii = true;
  b2SimplexCache cache;
  // b2SimplexCache does not initialise itself, and a count of 0 tells b2Distance to start afresh.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return toVector(out.pointA);
}

// Distance and fraction stay as a new RaycastHit2D has them. The normal faces back along the cast,
// and is zero when the cast has no direction.
RaycastHit2D hitAtStart(Collider2D* c, Vector2 origin, Vector2 dir, Vector2 point) {
  RaycastHit2D hit;
  hit.collider = c;
  hit.centroid = origin;
  hit.point = point;
  hit.normal = -dir;
  return hit;
}

b2World* preparedWorld() {
  Physics2DWorld& w = Physics2DWorld::instance();
  // Inside a burst, needsSync marks the world as synced when it answers, so the sync must follow
  // at once; asking twice for one query would lose it.
  if (Physics2D::QueryBurst::needsSync()) w.syncForQueries();
  return w.world();
}

// Reusing the set keeps its capacity and spares allocations. It also keeps the last query's
// pointers, so it has to be cleared before each use.
ColliderSet& startScratch() {
  static ColliderSet s;
  return s;
}

}  // namespace

bool Physics2D::queriesHitTriggers() { return engine().settings.queriesHitTriggers; }
bool Physics2D::queriesStartInColliders() { return engine().settings.queriesStartInColliders; }

static RaycastHit2D rayQuery(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask, float minDepth,
                             float maxDepth) {
  b2World* world = preparedWorld();
  if (!world) return {};
  Filter filter = filterFor(layerMask, minDepth, maxDepth);
  Vector2 dir = direction.normalized();
  ColliderSet& inside = startScratch();
  float length = 0;
  if (dir == Vector2{} || distance == 0 || !reach(origin, length)) {
    findStartOverlaps(*world, filter, origin, 0, nullptr, inside);
    if (!inside.items.empty() && Physics2D::queriesStartInColliders())
      return hitAtStart(inside.first(), origin, dir, origin);
    return {};
  }
  if (!unlimited(distance)) length = std::fmin(length, distance);
  // findStartOverlaps would clear the set, but this path does not call it.
  inside.items.clear();
  Best best;
  b2RayCastInput input;
  input.p1 = toB2(origin);
  input.p2 = toB2(origin + dir * length);
  input.maxFraction = 1;
  const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
  RayWalk walk(broadPhase, filter, input.p1, length, best, inside);
  broadPhase.RayCast(&walk, input);
  if (!inside.items.empty()) {
    if (Physics2D::queriesStartInColliders()) return hitAtStart(inside.first(), origin, dir, origin);
    // The nearest hit was on a collider the ray starts in: look again without those.
    if (inside.has(best.collider)) {
      // Without this reset the old, nearer hit would win against everything the second cast finds.
      best = {};
      RayQuery q(filter, inside, length, best);
      world->RayCast(&q, input.p1, input.p2);
    }
  }
  if (!best.collider) return {};
  RaycastHit2D hit;
  hit.collider = best.collider;
  hit.centroid = best.point;
  hit.point = best.point;
  hit.normal = best.normal;
  hit.distance = best.distance;
  // Measured against the distance asked for, not the shortened length: a hit at 4 of 10 gives 0.4
  // even if the bounds cut the ray to 8. An unlimited distance has no usable ratio and gives 0.
  hit.fraction = unlimited(distance) ? 0 : best.distance / distance;
  return hit;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask,
                                float minDepth, float maxDepth) {
  RaycastHit2D hit = rayQuery(origin, direction, distance, layerMask, minDepth, maxDepth);
  if (castObserver) castObserver(origin, direction, distance, 0, hit);
  return hit;
}

static RaycastHit2D circleQuery(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask layerMask,
                                float minDepth, float maxDepth) {
  b2World* world = preparedWorld();
  if (!world) return {};
  Filter filter = filterFor(layerMask, minDepth, maxDepth);
  Vector2 dir = direction.normalized();
  b2CircleShape circle;
  circle.m_radius = std::isfinite(radius) ? std::fmax(0.0f, radius) : 0.0f;
  ColliderSet& inside = startScratch();
  findStartOverlaps(*world, filter, origin, circle.m_radius, &circle, inside);
  if (!inside.items.empty() && Physics2D::queriesStartInColliders()) {
    Collider2D* c = inside.first();
    return hitAtStart(c, origin, dir, c->ClosestPoint(origin));
  }

  float length = 0;
  // Colliders the circle overlaps at its start were dealt with above, so a cast that cannot move
  // has nothing left to hit.
  if (dir == Vector2{} || distance == 0 || !reach(origin, length)) return {};
  // reach measures for a point; adding the radius lets the whole circle clear the bounds.
  length += circle.m_radius;
  if (!unlimited(distance)) length = std::fmin(length, distance);
  Vector2 end = origin + dir * length;
  float pad = circle.m_radius + b2_linearSlop;
  b2AABB box;
  box.lowerBound.Set(std::fmin(origin.x, end.x) - pad, std::fmin(origin.y, end.y) - pad);
  box.upperBound.Set(std::fmax(origin.x, end.x) + pad, std::fmax(origin.y, end.y) + pad);
  Best best;
  SweepQuery q(filter, inside, circle, origin, dir, length, best);
  world->QueryAABB(&q, box);
  if (!best.collider) return {};
  // Box2D's sweep stops within its collision skin of the surface; walk the rest of the way along
  // the true distance, which changes at the rate the sweep closes in on the nearest point.
  float travel = best.distance;
  for (int i = 0; i < 4; ++i) {
    Vector2 centre = origin + dir * travel;
    Vector2 gap = centre - nearestOnFixture(best.fixture, best.child, centre);
    float d = gap.magnitude();
    // How much the gap shrinks per unit travelled: 1 head-on, 0.5 at 60 degrees to the normal.
    // With a radius of 0.5 and d at 0.53, the move is then 0.03 or 0.06.
    float closing = d > 0 ? -Vector2::Dot(dir, gap / d) : 0;
    // For a grazing or receding circle the rate is near zero or negative, and dividing by it would
    // throw the centre far off. A centre right on the surface ends here too.
    if (closing <= 1e-3f) break;
    float move = (d - circle.m_radius) / closing;
    // The move is negative when the centre is already too close, so the travel is held at both
    // ends of the sweep.
    travel = std::fmin(std::fmax(travel + move, 0.0f), length);
    if (std::fabs(move) < 1e-6f) break;
  }
  RaycastHit2D hit;
  hit.collider = best.collider;
  hit.centroid = origin + dir * travel;
  hit.point = nearestOnFixture(best.fixture, best.child, hit.centroid);
  hit.normal = (hit.centroid - hit.point).normalized();
  // With a radius of 0 the centre can lie on the surface itself, which leaves no gap to take a
  // direction from.
  if (hit.normal == Vector2{}) hit.normal = -dir;
  hit.distance = travel;
  hit.fraction = unlimited(distance) ? 0 : travel / distance;
  return hit;
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   LayerMask layerMask, float minDepth, float maxDepth) {
  RaycastHit2D hit = circleQuery(origin, radius, direction, distance, layerMask, minDepth, maxDepth);
  if (castObserver) castObserver(origin, direction, distance, radius, hit);
  return hit;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask, float minDepth, float maxDepth) {
  b2World* world = preparedWorld();
  if (!world) return nullptr;
  ColliderSet& found = startScratch();
  // The temporary filter lives until this call returns, which outlasts the StartQuery that refers
  // to it. queriesStartInColliders plays no part here, and an empty set gives null.
  findStartOverlaps(*world, filterFor(layerMask, minDepth, maxDepth), point, 0, nullptr, found);
  return found.first();
}

}  // namespace kestrane
