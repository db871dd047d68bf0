// A 30-ray beam reflecting inside a walled field of 1,000 static colliders, recomputed every
// physics step while its source turns, against the same 30 ray casts made directly on the same
// Box2D world with the same reflection arithmetic (pull back to 99.5 % of the way to the hit,
// reflect about the normal). Short rounds of each side alternate; the ratio is the median of
// the rounds' ratios, printed with the lowest and highest. Also prints the heap allocations per
// step of the component (every malloc of the process, Box2D's included) once warmed up.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/casting/2d_reflection.h"
#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/render/line_renderer.h"

using namespace kestrane;

namespace {

constexpr int kColliders = 1000;
constexpr int kRays = 30;
constexpr float kHalf = 40;         // the field's inner half size
constexpr float kClear = 3;         // no collider this near the source
constexpr float kTurn = 0.37f;      // degrees the source turns between steps
constexpr int kWarmUp = 200;
constexpr int kRounds = 41;
constexpr int kStepsPerRound = 50;

uint32_t seed = 2024;
float random01() {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void wall(GameObject* parent, Vector2 at, Vector2 size) {
  GameObject* o = engine().createObject("Wall", parent);
  o->transform().setLocalPosition(at);
  o->AddComponent<BoxCollider2D>()->size = size;
}

// The walls, then boxes and circles scattered over the field, none near the source.
void buildField() {
  GameObject* field = engine().createObject("Field");
  wall(field, {0, -kHalf - 0.5f}, {2 * kHalf + 2, 1});
  wall(field, {0, kHalf + 0.5f}, {2 * kHalf + 2, 1});
  wall(field, {-kHalf - 0.5f, 0}, {1, 2 * kHalf + 2});
  wall(field, {kHalf + 0.5f, 0}, {1, 2 * kHalf + 2});
  for (int made = 4; made < kColliders;) {
    Vector2 at{(random01() * 2 - 1) * (kHalf - 1), (random01() * 2 - 1) * (kHalf - 1)};
    if (at.magnitude() < kClear) continue;
    GameObject* o = engine().createObject("Piece" + std::to_string(made), field);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles({0, 0, random01() * 90});
    if (made % 2) o->AddComponent<BoxCollider2D>()->size = {0.3f + random01() * 0.8f, 0.3f + random01() * 0.8f};
    else o->AddComponent<CircleCollider2D>()->radius = 0.15f + random01() * 0.4f;
    ++made;
  }
}

struct Beam {
  GameObject* source;
  _2D_Reflection* reflection;
};

Beam buildBeam() {
  GameObject* o = engine().createObject("Beam");
  o->AddComponent<LineRenderer>();
  auto* r = o->AddComponent<_2D_Reflection>();
  r->current_rays_count = kRays;
  r->reflection_layers.value = 1;  // Default
  return {o, r};
}

// The closest fixture along a segment, as a direct Box2D query finds it.
class Closest : public b2RayCastCallback {
 public:
  bool hit = false;
  b2Vec2 point, normal;
  float ReportFixture(b2Fixture*, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    hit = true;
    point = p;
    normal = n;
    return fraction;
  }
};

// The beam by hand: the same rays on the same world, with the same arithmetic.
struct HandBeam {
  std::vector<Vector2> points;
  int hits = 0;
  void step(b2World& world, Vector2 origin, Vector2 dir) {
    points.clear();
    points.push_back(origin);
    const float reach = 4 * kHalf;
    for (int i = 0; i < kRays; ++i) {
      Vector2 unit = dir.normalized();
      Vector2 end = origin + unit * reach;
      Closest c;
      world.RayCast(&c, {origin.x, origin.y}, {end.x, end.y});
      if (!c.hit) continue;
      ++hits;
      Vector2 p{c.point.x, c.point.y};
      origin = origin + (p - origin) * 0.995f;
      points.push_back(origin);
      dir = Vector3::Reflect(Vector3(dir), Vector3(Vector2{c.normal.x, c.normal.y})).xy();
    }
  }
};

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main() {
  engine().reset();
  engine().settings.gravity = {0, 0};
  buildField();
  Beam beam = buildBeam();
  engine().step(engine().settings.fixedDeltaTime);  // starts the beam and builds the world
  b2World& world = *Physics2DWorld::instance().world();
  HandBeam hand;
  hand.points.reserve(kRays + 1);

  float angle = 0;
  auto turn = [&] {
    angle += kTurn;
    beam.source->transform().setLocalEulerAngles({0, 0, angle});
  };
  for (int i = 0; i < kWarmUp; ++i) {
    turn();
    beam.reflection->FixedUpdate();
    Transform& t = beam.source->transform();
    hand.step(world, t.position().xy(), t.right().xy());
  }

  std::vector<double> ratios;
  double best = 1e9, bestHand = 1e9;
  long long allocs = 0, steps = 0, componentPoints = 0;
  hand.hits = 0;
  // Each round runs both sides over the same directions, in turns: which side goes first
  // alternates, so that neither always finds the caches warmed by the other.
  auto componentRound = [&] {
    const long long a0 = bench::allocations.load();
    auto t0 = Clock::now();
    for (int s = 0; s < kStepsPerRound; ++s) {
      turn();
      beam.reflection->FixedUpdate();
      componentPoints += beam.reflection->pathPointCount() - 1;
    }
    auto t1 = Clock::now();
    allocs += bench::allocations.load() - a0;
    return seconds(t0, t1);
  };
  auto handRound = [&] {
    auto t0 = Clock::now();
    for (int s = 0; s < kStepsPerRound; ++s) {
      turn();
      Transform& t = beam.source->transform();
      hand.step(world, t.position().xy(), t.right().xy());
    }
    return seconds(t0, Clock::now());
  };
  for (int r = 0; r < kRounds; ++r) {
    const float start = angle;
    double c, h;
    if (r % 2 == 0) {
      c = componentRound();
      angle = start;
      h = handRound();
    } else {
      h = handRound();
      angle = start;
      c = componentRound();
    }
    ratios.push_back(c / h);
    best = std::min(best, c / kStepsPerRound);
    bestHand = std::min(bestHand, h / kStepsPerRound);
    steps += kStepsPerRound;
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("colliders: %d, rays per step: %d, timed steps: %lld each\n", kColliders, kRays, steps);
  std::printf("component step (best round):    %.2f us\n", best * 1e6);
  std::printf("direct Box2D casts (best round): %.2f us\n", bestHand * 1e6);
  std::printf("hits while timed: component %lld, direct %d\n", componentPoints, hand.hits);
  std::printf("ratio: %.3f (median of %d rounds; range %.3f to %.3f; target <= 1.3)\n", ratios[ratios.size() / 2],
              kRounds, ratios.front(), ratios.back());
  std::printf("heap allocations per step after warm-up: component %.3f (%lld in %lld steps)\n",
              static_cast<double>(allocs) / static_cast<double>(steps), allocs, steps);
  return 0;
}
