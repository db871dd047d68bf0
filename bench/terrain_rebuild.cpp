// A terrain of 2,000 path points with an edge collider, one point moved every frame: the
// rebuild after the move remakes only the two segments at that point, against rebuilding
// everything. Short rounds of each alternate; prints both times per rebuild, the median of the
// rounds' ratios with their range (target: partial at most 1/20 of full), and the heap
// allocations of the partial frames after warm-up (target: none).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/terrain/terrain2d.h"

using namespace kestrane;

namespace {

constexpr int kPoints = 2000;
constexpr int kRounds = 31;
constexpr int kFramesPerRound = 20;
using Clock = std::chrono::steady_clock;

Terrain2D* buildTerrain() {
  engine().reset();
  engine().settings.gravity = {0, -9.81f};
  Physics2DWorld::instance();
  auto t = std::make_unique<Terrain2D>();
  t->path.clear();
  for (int k = 0; k < kPoints; ++k) {
    const float x = k * 0.1f - 100;
    t->path.push_back({x, std::sin(x * 0.3f) * 2});
  }
  auto* terrain = static_cast<Terrain2D*>(engine().createObject("Ground")->AddComponent(std::move(t)));
  engine().step();  // the collider joins the world and is built
  return terrain;
}

int frame = 0;

// One frame: a point moved, the terrain rebuilt (timed), the physics stepped.
double moveAndRebuild(Terrain2D& t, bool full) {
  const int index = 1 + (frame * 37) % (kPoints - 2);
  Vector2 p = t.GetPoint(index);
  p.y += (frame % 2 ? 0.05f : -0.05f);
  t.SetPoint(index, p);
  ++frame;
  const auto t0 = Clock::now();
  t.Rebuild(full);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  engine().step();
  return s;
}

double round(Terrain2D& t, bool full) {
  double total = 0;
  for (int f = 0; f < kFramesPerRound; ++f) total += moveAndRebuild(t, full);
  return total / kFramesPerRound;
}

}  // namespace

int main() {
  Terrain2D* terrain = buildTerrain();
  // Warm-up: Box2D's pools and every buffer reach their working size.
  round(*terrain, true);
  round(*terrain, false);

  std::vector<double> ratios, partials, fulls;
  long long partialAllocations = 0;
  for (int r = 0; r < kRounds; ++r) {
    const long long before = bench::allocations.load();
    const double partial = round(*terrain, false);
    partialAllocations += bench::allocations.load() - before;
    const double full = round(*terrain, true);
    partials.push_back(partial);
    fulls.push_back(full);
    ratios.push_back(partial / full);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double ratio = median(ratios);
  const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("terrain of %d points, one point moved per frame, %d rounds of %d frames each way\n", kPoints, kRounds,
              kFramesPerRound);
  std::printf("partial rebuild: %.2f us, full rebuild: %.2f us (medians)\n", median(partials) * 1e6,
              median(fulls) * 1e6);
  std::printf("ratio: partial / full = %.4f (median; range %.4f .. %.4f; target <= 0.05)\n", ratio, *lo, *hi);
  std::printf("allocations in %d partial frames after warm-up: %lld (target 0)\n", kRounds * kFramesPerRound,
              partialAllocations);
  std::printf("partial builds %d, full builds %d\n", terrain->partialBuilds, terrain->fullBuilds);
  engine().reset();
  return ratio <= 0.05 && partialAllocations == 0 ? 0 : 1;
}
