// Machines, each running one BallMoving every frame with every parameter bound to a
// machine variable, against a hand-written loop doing the same arithmetic on plain structs.
// Prints both times, their ratio (a `ratio:` line, target 1.1) and the heap allocations per frame
// after the first three, for 10,000, 100,000 and 1,000,000 machines; KESTRANE_BENCH_MACHINES
// sets other numbers, separated by commas (to see where the caches end). Under KESTRANE_BENCH_STRICT=1 a
// ratio over its target, or an allocation in a frame, makes the bench exit non-zero.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bench_env.h"
#include "game/ball/ball_moving.h"
#include "game/core/ball_math.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

using namespace kestrane;

namespace {

constexpr int kRounds = 41;
constexpr int kFramesPerRound = 10;
constexpr double kTarget = 1.1;

struct PlainBall {
  Vector3 newVelocity, nextFrameForce, current;
  Vector2 current2, v2;
  float friction, magnitude;
  bool noFriction, cantMove;
};

// The same steps as the action, on plain data.
void handWrittenFrame(std::vector<PlainBall>& balls, float dt) {
  for (PlainBall& b : balls) {
    Vector3 v = b.newVelocity;
    v += b.nextFrameForce;
    b.nextFrameForce = {};
    v.z = 0;
    if (!b.noFriction) v = applyFriction(v, b.friction, dt);
    b.magnitude = v.magnitude();
    if (b.cantMove) v = {};
    b.v2 = v.xy();
    b.current = v;
    b.current2 = b.current.xy();
    b.newVelocity = v;  // feed back, as the content does
  }
}

void buildMachines(int kMachines) {
  engine().beginStaging();
  for (int i = 0; i < kMachines; ++i) {
    GameObject* o = engine().createObject("Ball" + std::to_string(i));
    Fsm* fsm = o->AddComponent<Fsm>();
    fsm->name = "Motion";
    auto& v = fsm->variables;
    auto* velocity = v.add<Vector3>("velocity", {3.0f + i % 7, 4, 0});
    auto* a = fsm->addAction<BallMoving>(fsm->addState("Move"));
    a->everyFrame = true;
    a->newVelocityFsm = FsmVector3::of(velocity);
    a->CurrentVelocityFsm = FsmVector3::of(velocity);  // feed back
    a->nextFrameForce = FsmVector3::of(v.add<Vector3>("impulse"));
    a->Friction = FsmFloat::of(v.add<float>("friction", 0.01f));
    a->velocityMagnitude = FsmFloat::of(v.add<float>("speed"));
    a->CurrentVelocityFsmVector2 = FsmVector2::of(v.add<Vector2>("current2"));
    a->VelocityV2 = FsmVector2::of(v.add<Vector2>("v2"));
    a->noFriction = FsmBool::of(v.add<bool>("noFriction"));
    a->cantMove = FsmBool::of(v.add<bool>("cantMove"));
  }
  engine().endStaging();
  engine().commitStaged();
}

using Clock = std::chrono::steady_clock;

template <class F>
double secondsPerFrame(F&& frame) {
  auto t0 = Clock::now();
  for (int f = 0; f < kFramesPerRound; ++f) frame();
  return std::chrono::duration<double>(Clock::now() - t0).count() / kFramesPerRound;
}

void measure(int machines, bench::Targets& targets) {
  engine().reset();
  buildMachines(machines);
  // The first frames: Start, state entry, and lazy buffers (the first physics step comes in the
  // second frame).
  for (int f = 0; f < 3; ++f) engine().step();

  const float dt = engine().headlessDeltaTime();
  std::vector<PlainBall> balls(static_cast<size_t>(machines));
  for (int i = 0; i < machines; ++i) balls[i] = {{3.0f + i % 7, 4, 0}, {}, {}, {}, {}, 0.01f, 0, false, false};

  // Short rounds alternate, so that both meet the same machine load; the ratio is the median of
  // the rounds' ratios, which a noisy round does not tip over.
  std::vector<double> ratios, frameworkTimes, handTimes;
  long long frameworkAllocs = 0;
  for (int r = 0; r < kRounds; ++r) {
    long long before = bench::allocations.load();
    double f = secondsPerFrame([] { engine().step(); });
    frameworkAllocs += bench::allocations.load() - before;
    double h = secondsPerFrame([&] { handWrittenFrame(balls, dt); });
    frameworkTimes.push_back(f);
    handTimes.push_back(h);
    ratios.push_back(f / h);
  }
  for (auto* v : {&ratios, &frameworkTimes, &handTimes}) std::sort(v->begin(), v->end());

  std::printf("%d machines, frames timed: %d in %d rounds\n", machines, kRounds * kFramesPerRound, kRounds);
  std::printf("  frame (median of rounds): framework %.3f ms, hand-written %.3f ms\n",
              frameworkTimes[kRounds / 2] * 1e3, handTimes[kRounds / 2] * 1e3);
  std::printf("  heap allocations over %d frames after the first three: %lld\n", kRounds * kFramesPerRound,
              frameworkAllocs);
  const double median = ratios[ratios.size() / 2];
  targets.check(std::to_string(machines) + " BallMoving machines / hand loop", median, kTarget);
  targets.check(std::to_string(machines) + " BallMoving machines: heap allocations per frame",
                static_cast<double>(frameworkAllocs), 0);
  std::printf("ratio: %d BallMoving machines / hand loop: %.2f (median of %d rounds, range %.2f-%.2f; "
              "target <= %.1f)\n",
              machines, median, kRounds, ratios.front(), ratios.back(), kTarget);
  std::fflush(stdout);
  engine().reset();
}

}  // namespace

int main() {
  bench::Targets targets;
  for (int n : bench::counts("KESTRANE_BENCH_MACHINES", {10000, 100000, 1000000})) measure(n, targets);
  return targets.exitCode();
}
