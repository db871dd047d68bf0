// Machines running a mix of the ordinary actions of the shipped scenes, against a hand-written
// loop doing the same work on plain structs, machine after machine as the machines run. (The same
// work split into one loop per kind of work, which the compiler vectorises, is printed beside for
// information; it is not the measure.)
//
// The mix follows what the shipped scenes hold (580 actions in 22 scenes, counted by type in
// content/scenes): IntAdd 74, SetField 60, ActivateGameObject 44, Wait 33, the int operator
// (GetSetFSMIntOperatorKKK) 29, Vector3OperatorAdvancedkkk 6. Of those, the ones that work in
// every frame are Wait (all 33: it counts frame time until it is up), Vector3OperatorAdvancedkkk
// (all 6 with everyFrame) and SetField (3 of 60 with everyFrame); the others work once, on
// entry. So every machine here holds a state with a Wait that is not up during the bench and an
// IntAdd with everyFrame (a frame counter, the per-frame form of the scenes' most common action),
// and every fifth machine also a Vector3OperatorAdvancedkkk (a reflection, with its vector2
// result). Actions that work only on entry (ActivateGameObject, the int operator, IntAdd and
// SetField without everyFrame) cost nothing per frame and are not in the mix; neither is SetField
// with everyFrame (it finds its component and field by name).
//
// Prints the frame times, the ratio framework / hand loop (`ratio:` lines, median of rounds that
// alternate the two sides, with the range) and the heap allocations per frame after the first
// three. KESTRANE_BENCH_MACHINES sets the counts (default 10,000, 100,000 and 1,000,000), and
// under KESTRANE_BENCH_STRICT=1 a ratio over its target (1.5), or an allocation in a frame, makes
// the bench exit non-zero.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bench_env.h"
#include "game/actions/vector3_operator_advanced.h"
#include "platform/engine/engine.h"
#include "platform/fsm/actions/flow_actions.h"
#include "platform/fsm/actions/variable_actions.h"
#include "platform/fsm/fsm.h"

using namespace kestrane;

namespace {

constexpr int kRounds = 41;
constexpr int kFramesPerRound = 10;
constexpr int kOperatorEvery = 5;
constexpr float kWaitSeconds = 1e6f;  // never up while the bench runs
constexpr double kTarget = 1.5;

// A machine as plain data: its wait, its counter, and where its reflection is, if it has one.
struct PlainMachine {
  float elapsed, time;
  int counter, add;
  int reflect;  // -1: none
};
struct PlainReflect {
  Vector3 a, b, out;
  Vector2 out2;
};

// The same work as the machines, machine after machine: the wait counts the frame's time and
// compares, the counter wraps as 32-bit integers do, the reflection is about b as it is and feeds
// back.
[[gnu::always_inline]] inline void reflect(PlainReflect& r) {
  const float f = -2.0f * (r.b.x * r.a.x + r.b.y * r.a.y + r.b.z * r.a.z);
  r.out = {f * r.b.x + r.a.x, f * r.b.y + r.a.y, f * r.b.z + r.a.z};
  r.out2 = r.out.xy();
  r.a = r.out;
}
[[gnu::always_inline]] inline void waitAndCount(PlainMachine& m, float dt, uint32_t& ups) {
  m.elapsed += dt;
  ups += m.elapsed >= m.time;
  m.counter = static_cast<int>(static_cast<uint32_t>(m.counter) + static_cast<uint32_t>(m.add));
}
void handWrittenFrame(std::vector<PlainMachine>& ms, std::vector<PlainReflect>& rs, float dt, uint32_t& ups) {
  for (PlainMachine& m : ms) {
    waitAndCount(m, dt, ups);
    if (m.reflect >= 0) reflect(rs[static_cast<size_t>(m.reflect)]);
  }
}
// The same again, one loop per kind of work (the compiler vectorises the first): shown beside,
// not the measure.
void splitFrame(std::vector<PlainMachine>& ms, std::vector<PlainReflect>& rs, float dt, uint32_t& ups) {
  for (PlainMachine& m : ms) waitAndCount(m, dt, ups);
  for (PlainReflect& r : rs) reflect(r);
}

Vector3 firstOperand(int i) { return {1.0f + i % 5, -2.0f, 0.5f}; }
Vector3 secondOperand(int) { return {0, 1.0f, 0}; }

void buildMachines(int machines) {
  engine().beginStaging();
  for (int i = 0; i < machines; ++i) {
    GameObject* o = engine().createObject("Mix" + std::to_string(i));
    Fsm* fsm = o->AddComponent<Fsm>();
    fsm->name = "Mix";
    auto& v = fsm->variables;
    FsmState* s = fsm->addState("Work");
    auto* w = fsm->addAction<Wait>(s);
    w->Reset();
    w->time = kWaitSeconds;
    w->finishEvent = FsmEvent::Finished();
    auto* add = fsm->addAction<IntAdd>(s);
    add->Reset();
    add->everyFrame = true;
    add->variable = FsmInt::of(v.add<int>("frames"));
    add->add = 1 + i % 3;
    if (i % kOperatorEvery == 0) {
      auto* a = v.add<Vector3>("a", firstOperand(i));
      auto* op = fsm->addAction<Vector3OperatorAdvancedkkk>(s);
      op->Reset();
      op->everyFrame = true;
      op->operation = Vector3Operation::Reflect;
      op->vector1 = FsmVector3::of(a);
      op->vector2 = FsmVector3::of(v.add<Vector3>("b", secondOperand(i)));
      op->storeVector3Result = FsmVector3::of(a);  // feed back
      op->storeFloatResult = FsmFloat::of(v.add<float>("number"));
      op->storeVector2Result = FsmVector2::of(v.add<Vector2>("flat"));
    }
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
  std::vector<PlainMachine> ms(static_cast<size_t>(machines));
  std::vector<PlainReflect> rs;
  for (int i = 0; i < machines; ++i) {
    const bool reflects = i % kOperatorEvery == 0;
    ms[static_cast<size_t>(i)] = {dt, kWaitSeconds, 1 + i % 3, 1 + i % 3, reflects ? static_cast<int>(rs.size()) : -1};
    if (reflects) rs.push_back({firstOperand(i), secondOperand(i), {}, {}});
  }
  uint32_t ups = 0;

  // Short rounds alternate, so that both meet the same machine load; the ratio is the median of
  // the rounds' ratios, which a noisy round does not tip over.
  std::vector<double> ratios, frameworkTimes, handTimes, splitTimes;
  long long frameworkAllocs = 0;
  for (int r = 0; r < kRounds; ++r) {
    const long long before = bench::allocations.load();
    const double f = secondsPerFrame([] { engine().step(); });
    frameworkAllocs += bench::allocations.load() - before;
    const double h = secondsPerFrame([&] { handWrittenFrame(ms, rs, dt, ups); });
    splitTimes.push_back(secondsPerFrame([&] { splitFrame(ms, rs, dt, ups); }));
    frameworkTimes.push_back(f);
    handTimes.push_back(h);
    ratios.push_back(f / h);
  }
  for (auto* v : {&ratios, &frameworkTimes, &handTimes, &splitTimes}) std::sort(v->begin(), v->end());

  std::printf("%d machines (%zu with the vector operator), frames timed: %d in %d rounds\n", machines, rs.size(),
              kRounds * kFramesPerRound, kRounds);
  std::printf("  frame (median of rounds): framework %.3f ms, hand-written %.3f ms, split by kind of work %.3f ms "
              "(waits up: %u)\n",
              frameworkTimes[kRounds / 2] * 1e3, handTimes[kRounds / 2] * 1e3, splitTimes[kRounds / 2] * 1e3, ups);
  std::printf("  heap allocations over %d frames after the first three: %lld\n", kRounds * kFramesPerRound,
              frameworkAllocs);
  const double median = ratios[ratios.size() / 2];
  const std::string what = std::to_string(machines) + " mixed machines / hand loop";
  targets.check(what, median, kTarget);
  targets.check(std::to_string(machines) + " mixed machines: heap allocations per frame",
                static_cast<double>(frameworkAllocs), 0);
  std::printf("ratio: %s: %.2f (median of %d rounds, range %.2f-%.2f; target <= %.1f)\n", what.c_str(), median,
              kRounds, ratios.front(), ratios.back(), kTarget);
  std::fflush(stdout);
  engine().reset();
}

}  // namespace

int main() {
  bench::Targets targets;
  for (int n : bench::counts("KESTRANE_BENCH_MACHINES", {10000, 100000, 1000000})) measure(n, targets);
  return targets.exitCode();
}
