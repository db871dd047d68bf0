// Machines each running one Vector3OperatorAdvancedkkk every frame on machine variables (a
// reflection, which also hands its x and y on), against a hand-written loop doing the same
// arithmetic on plain structs. Prints both times, their ratio (a `ratio:` line: the median of
// rounds that alternate the sides, with the range; target 1.5) and the heap allocations per frame
// after the first three, for 10,000, 100,000 and 1,000,000 machines (KESTRANE_BENCH_MACHINES sets
// others). Under KESTRANE_BENCH_STRICT=1 a ratio over its target, or an allocation in a frame,
// makes the bench exit non-zero.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bench_env.h"
#include "game/actions/vector3_operator_advanced.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

using namespace kestrane;

namespace {

constexpr int kRounds = 41;
constexpr int kFramesPerRound = 10;
constexpr double kTarget = 1.5;

struct PlainReflect {
  Vector3 a, b, out;
  Vector2 out2;
};

// The same steps as the action: reflect a about b as it is, store, hand x and y on, and feed the
// result back as the next operand, as the machines do.
void handWrittenFrame(std::vector<PlainReflect>& rs) {
  for (PlainReflect& r : rs) {
    const float f = -2.0f * (r.b.x * r.a.x + r.b.y * r.a.y + r.b.z * r.a.z);
    r.out = {f * r.b.x + r.a.x, f * r.b.y + r.a.y, f * r.b.z + r.a.z};
    r.out2 = r.out.xy();
    r.a = r.out;
  }
}

Vector3 firstOperand(int i) { return {1.0f + i % 5, -2.0f, 0.5f}; }
Vector3 secondOperand(int i) { return {0, 1.0f + (i % 3) * 0.0f, 0}; }

void buildMachines(int machines) {
  engine().beginStaging();
  for (int i = 0; i < machines; ++i) {
    GameObject* o = engine().createObject("Calc" + std::to_string(i));
    Fsm* fsm = o->AddComponent<Fsm>();
    fsm->name = "Calc";
    auto& v = fsm->variables;
    auto* a = v.add<Vector3>("a", firstOperand(i));
    auto* op = fsm->addAction<Vector3OperatorAdvancedkkk>(fsm->addState("Reflect"));
    op->Reset();
    op->everyFrame = true;
    op->operation = Vector3Operation::Reflect;
    op->vector1 = FsmVector3::of(a);
    op->vector2 = FsmVector3::of(v.add<Vector3>("b", secondOperand(i)));
    op->storeVector3Result = FsmVector3::of(a);  // feed back
    op->storeFloatResult = FsmFloat::of(v.add<float>("number"));
    op->storeVector2Result = FsmVector2::of(v.add<Vector2>("flat"));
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

  std::vector<PlainReflect> rs(static_cast<size_t>(machines));
  for (int i = 0; i < machines; ++i) rs[static_cast<size_t>(i)] = {firstOperand(i), secondOperand(i), {}, {}};

  // Short rounds alternate, so that both meet the same machine load; the ratio is the median of
  // the rounds' ratios, which a noisy round does not tip over.
  std::vector<double> ratios, frameworkTimes, handTimes;
  long long frameworkAllocs = 0;
  for (int r = 0; r < kRounds; ++r) {
    const long long before = bench::allocations.load();
    const double f = secondsPerFrame([] { engine().step(); });
    frameworkAllocs += bench::allocations.load() - before;
    const double h = secondsPerFrame([&] { handWrittenFrame(rs); });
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
  const std::string what = std::to_string(machines) + " Vector3OperatorAdvancedkkk machines / hand loop";
  targets.check(what, median, kTarget);
  targets.check(std::to_string(machines) + " Vector3OperatorAdvancedkkk machines: heap allocations per frame",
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
