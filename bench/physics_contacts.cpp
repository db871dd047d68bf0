// 2,000 balls in a walled box, every ball listening to its contacts: once bouncing without
// gravity (contacts begin and end all the time), once settling into a pile (thousands of stays).
// Prints the time per step, the contacts reported per step and the heap allocations per step
// once the world has warmed up: operator new (our buffers and containers, which must stay at 0)
// and every allocation (malloc and new), which also sees Box2D's own: with this many bodies its
// fixed 100 KB stack allocator overflows in every solve and falls back to malloc, a cost inside
// the library.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/contact.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

using namespace kestrane;

namespace {

constexpr int kBalls = 2000;
constexpr int kWarmUp = 300;
constexpr int kMeasured = 500;
constexpr float kHalf = 20;  // the box's inner half width

long long reported = 0;

class Heard : public Component, public ContactListener2D {
 public:
  void OnCollisionEnter2D(const Collision2D&) override { ++reported; }
  void OnCollisionStay2D(const Collision2D&) override { ++reported; }
  void OnCollisionExit2D(const Collision2D&) override { ++reported; }
};

void wall(const char* name, Vector2 at, Vector2 size) {
  GameObject* o = engine().createObject(name);
  o->transform().setLocalPosition(at);
  o->AddComponent<BoxCollider2D>()->size = size;
}

void build(bool gravity, float bounciness) {
  engine().reset();
  engine().settings.gravity = gravity ? Vector2{0, -9.81f} : Vector2{0, 0};
  wall("Floor", {0, -kHalf - 0.5f}, {2 * kHalf + 2, 1});
  wall("Ceiling", {0, kHalf + 0.5f}, {2 * kHalf + 2, 1});
  wall("Left", {-kHalf - 0.5f, 0}, {1, 2 * kHalf + 2});
  wall("Right", {kHalf + 0.5f, 0}, {1, 2 * kHalf + 2});
  uint32_t seed = 12345;
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
  };
  for (int i = 0; i < kBalls; ++i) {
    GameObject* o = engine().createObject("Ball" + std::to_string(i));
    o->transform().setLocalPosition({-kHalf + 0.5f + (i % 50) * 0.78f, -kHalf + 0.5f + (i / 50) * 0.78f, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->velocity = {random() * 4, random() * 4};
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = 0.3f;
    c->sharedMaterial = {0, bounciness};
    o->AddComponent<Heard>();
  }
}

void run(const char* label, bool gravity, float bounciness) {
  build(gravity, bounciness);
  const float dt = engine().settings.fixedDeltaTime;
  for (int i = 0; i < kWarmUp; ++i) engine().step(dt);
  reported = 0;
  long long news = bench::news.load(), mallocs = bench::allocations.load();
  long long worstNews = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasured; ++i) {
    long long before = bench::news.load();
    engine().step(dt);
    worstNews = std::max(worstNews, bench::news.load() - before);
  }
  auto t1 = std::chrono::steady_clock::now();
  news = bench::news.load() - news;
  mallocs = bench::allocations.load() - mallocs;
  double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() / kMeasured;
  std::printf("%s: %d balls, %d steps after %d to warm up\n", label, kBalls, kMeasured, kWarmUp);
  std::printf("  step (physics and frame):   %.3f ms\n", ms);
  std::printf("  contacts reported per step: %.0f (pairs kept: %zu)\n", static_cast<double>(reported) / kMeasured,
              Physics2DWorld::instance().contacts().pairCount());
  std::printf("  operator new per step:      %.3f (worst step %lld)\n", static_cast<double>(news) / kMeasured, worstNews);
  std::printf("  all allocations per step:   %.3f\n", static_cast<double>(mallocs) / kMeasured);
  std::fflush(stdout);
}

}  // namespace

int main() {
  run("bouncing, no gravity", false, 1);
  run("settling pile under gravity", true, 0);
  return 0;
}
