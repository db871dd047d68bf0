// 10,000 machines, each running one BallMoving every frame with every parameter bound to a
// machine variable, against a hand-written loop doing the same arithmetic on plain structs.
// Prints both times, their ratio and the heap allocations per frame after the first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "game/ball/ball_moving.h"
#include "game/core/ball_math.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

using namespace kestrane;

namespace {

constexpr int kMachines = 10000;
constexpr int kFrames = 200;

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

void buildMachines() {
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

template <class F>
double bestSecondsPerFrame(F&& frame) {
  double best = 1e9;
  for (int rep = 0; rep < 5; ++rep) {
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames / 5; ++f) frame();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / (kFrames / 5));
  }
  return best;
}

}  // namespace

int main() {
  engine().reset();
  buildMachines();
  engine().step();  // first frame: Start, state entry, lazy buffers

  const float dt = engine().headlessDeltaTime();
  std::vector<PlainBall> balls(kMachines);
  for (int i = 0; i < kMachines; ++i) balls[i] = {{3.0f + i % 7, 4, 0}, {}, {}, {}, {}, 0.01f, 0, false, false};

  long long before = bench::allocations.load();
  double framework = bestSecondsPerFrame([] { engine().step(); });
  long long frameworkAllocs = bench::allocations.load() - before;
  double hand = bestSecondsPerFrame([&] { handWrittenFrame(balls, dt); });

  std::printf("machines: %d, frames timed: %d\n", kMachines, kFrames);
  std::printf("framework frame:    %.3f ms\n", framework * 1e3);
  std::printf("hand-written frame: %.3f ms\n", hand * 1e3);
  std::printf("ratio: %.2f (target <= 3)\n", framework / hand);
  std::printf("heap allocations over %d frames after the first: %lld\n", kFrames, frameworkAllocs);
  return 0;
}
