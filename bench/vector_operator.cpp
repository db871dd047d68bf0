// 10,000 machines, each running one Vector3OperatorAdvancedkkk every frame on machine variables
// (a reflection, which also hands its x and y on), against a hand-written loop doing the same
// arithmetic on plain structs. Prints both times, their ratio and the heap allocations per frame
// after the first. KESTRANE_BENCH_MACHINES sets another number of machines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "game/actions/vector3_operator_advanced.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

using namespace kestrane;

namespace {

int kMachines = 10000;
constexpr int kRounds = 41;
constexpr int kFramesPerRound = 10;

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

void buildMachines() {
  engine().beginStaging();
  for (int i = 0; i < kMachines; ++i) {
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

}  // namespace

int main() {
  if (const char* n = std::getenv("KESTRANE_BENCH_MACHINES")) kMachines = std::max(1, std::atoi(n));
  engine().reset();
  buildMachines();
  engine().step();  // first frame: Start, state entry, lazy buffers

  std::vector<PlainReflect> rs(static_cast<size_t>(kMachines));
  for (int i = 0; i < kMachines; ++i) rs[static_cast<size_t>(i)] = {firstOperand(i), secondOperand(i), {}, {}};

  // Short rounds alternate, so that both meet the same machine load; the ratio is the median of
  // the rounds' ratios, which a noisy round does not tip over.
  std::vector<double> ratios;
  double framework = 1e9, hand = 1e9;
  long long frameworkAllocs = 0;
  for (int r = 0; r < kRounds; ++r) {
    long long before = bench::allocations.load();
    double f = secondsPerFrame([] { engine().step(); });
    frameworkAllocs += bench::allocations.load() - before;
    double h = secondsPerFrame([&] { handWrittenFrame(rs); });
    framework = std::min(framework, f);
    hand = std::min(hand, h);
    ratios.push_back(f / h);
  }
  std::sort(ratios.begin(), ratios.end());

  std::printf("machines: %d, frames timed: %d in %d rounds\n", kMachines, kRounds * kFramesPerRound, kRounds);
  std::printf("framework frame (best round):    %.3f ms\n", framework * 1e3);
  std::printf("hand-written frame (best round): %.3f ms\n", hand * 1e3);
  std::printf("ratio: %.2f (median of %d rounds; range %.2f to %.2f; best rounds %.2f; target <= 3)\n",
              ratios[ratios.size() / 2], kRounds, ratios.front(), ratios.back(), framework / hand);
  std::printf("heap allocations over %d frames after the first: %lld\n", kRounds * kFramesPerRound,
              frameworkAllocs);
  return 0;
}
