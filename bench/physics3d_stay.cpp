// 1,000 dynamic spheres and boxes settling on a floor, each with a machine whose
// Collision2DEventPlus listens to collision stay (store the other object and the speed, send an
// event). One physics step of ours (sync, Bullet's step, transforms written back, every contact
// worked out, sorted and delivered to the machines) against Bullet's own stepSimulation on the
// very same world followed by a hand-written loop over its manifolds that does the listeners'
// work (both parties of every touching pair: the other object and the relative speed). The
// sides take turns in short rounds, so both see the pile at the same stage of settling; the
// ratio printed is the median of the rounds' ratios, with their range.
// Allocations after warm-up are counted per step of ours: operator new is our code's (must be
// 0); malloc beyond that is Bullet's own (it allocates through malloc).
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "alloc_counter.h"
#include "game/contacts/collision2d_event_plus.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

using namespace kestrane;

namespace {

constexpr int kBodies = 1000;
constexpr int kWarmUp = 150;
constexpr int kRounds = 41;
constexpr int kStepsPerRound = 5;

void build() {
  engine().reset();
  engine().beginStaging();
  GameObject* f = engine().createObject("Floor");
  f->tag = "Floor";
  f->transform().setLocalPosition({0, -0.5f, 0});
  f->AddComponent<BoxCollider>()->size = {60, 1, 60};
  for (int i = 0; i < kBodies; ++i) {
    GameObject* o = engine().createObject("Body" + std::to_string(i));
    // A loose lattice 20 x 10 x 5 over the floor: it falls, bounces a little and settles.
    o->transform().setLocalPosition({(i % 20) * 1.3f - 12.4f, 0.6f + (i / 100) * 1.3f, ((i / 20) % 5) * 1.3f - 2.6f});
    o->AddComponent<Rigidbody>();
    if (i % 2) o->AddComponent<BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
    else o->AddComponent<SphereCollider>()->radius = 0.45f;
    Fsm* fsm = o->AddComponent<Fsm>();
    fsm->name = "Stay";
    FsmState* s = fsm->addState("Listen");
    auto* a = fsm->addAction<Collision2DEventPlus>(s);
    a->Reset();
    a->collision = Collision3DType::CollisionStay;
    a->options = Collision2DEventPlus::Options::ColliderOrLayer;
    a->collideTag = std::string("Floor");
    a->collideLayer = 0;
    a->sendEvent = FsmEvent::named("STAY");
    a->storeCollideObject = FsmGameObject::of(fsm->variables.add<Ref<GameObject>>("other", {}));
    a->storeForce = FsmFloat::of(fsm->variables.add<float>("speed", 0));
  }
  engine().endStaging();
  engine().commitStaged();
  engine().step(0);  // machines enter their start states
}

// The listeners' work, written by hand: for both parties of every touching pair, the other
// object and the relative speed.
double handWrittenContacts(btCollisionDispatcher& d, long long& reports) {
  double sum = 0;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0.01f;
    if (!touching) continue;
    const btRigidBody* a = btRigidBody::upcast(m->getBody0());
    const btRigidBody* b = btRigidBody::upcast(m->getBody1());
    const btVector3 va = a ? a->getLinearVelocity() : btVector3(0, 0, 0);
    const btVector3 vb = b ? b->getLinearVelocity() : btVector3(0, 0, 0);
    const float speed = (vb - va).length();
    sum += speed * 2 + reinterpret_cast<uintptr_t>(m->getBody0()->getUserPointer()) % 2 +
           reinterpret_cast<uintptr_t>(m->getBody1()->getUserPointer()) % 2;
    reports += 2;
  }
  return sum;
}

// The processor time of this thread: on a shared machine the wall clock also counts the time
// other processes held the core.
double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
  build();
  Physics3DWorld& world = Physics3DWorld::instance();
  const float dt = engine().settings.fixedDeltaTime;
  for (int i = 0; i < kWarmUp; ++i) world.simulate(dt);
  auto* dispatcher = static_cast<btCollisionDispatcher*>(world.world()->getDispatcher());

  std::vector<double> ratios;
  double oursTotal = 0, bulletTotal = 0, sink = 0;
  long long handReports = 0;
  long long news = 0, mallocs = 0, worstNews = 0, bulletMallocs = 0;
  auto oursRound = [&] {
    long long n0 = bench::news.load(), m0 = bench::allocations.load();
    const double t0 = cpuNow();
    for (int i = 0; i < kStepsPerRound; ++i) {
      long long before = bench::news.load();
      world.simulate(dt);
      worstNews = std::max(worstNews, bench::news.load() - before);
    }
    const double t1 = cpuNow();
    news += bench::news.load() - n0;
    mallocs += bench::allocations.load() - m0;
    return t1 - t0;
  };
  auto bulletRound = [&] {
    long long m0 = bench::allocations.load();
    const double t0 = cpuNow();
    for (int i = 0; i < kStepsPerRound; ++i) {
      world.world()->stepSimulation(dt, 0);
      sink += handWrittenContacts(*dispatcher, handReports);
    }
    const double t1 = cpuNow();
    bulletMallocs += bench::allocations.load() - m0;
    return t1 - t0;
  };
  for (int r = 0; r < kRounds; ++r) {
    // The pile gets cheaper to step as it settles: the side that goes first changes every round.
    double ours, bullet;
    if (r % 2 == 0) {
      ours = oursRound();
      bullet = bulletRound();
    } else {
      bullet = bulletRound();
      ours = oursRound();
    }
    oursTotal += ours;
    bulletTotal += bullet;
    ratios.push_back(ours / bullet);
  }
  std::sort(ratios.begin(), ratios.end());
  const int steps = kRounds * kStepsPerRound;
  std::printf("1000 spheres and boxes settling, a machine listening to collision stay on each\n");
  std::printf("  %d rounds of %d steps per side after %d to warm up\n", kRounds, kStepsPerRound, kWarmUp);
  std::printf("  ours:   %.3f ms of processor time per step (pairs kept: %zu)\n", oursTotal / steps * 1e3, world.contacts().pairCount());
  std::printf("  Bullet: %.3f ms of processor time per step (stepSimulation and a hand-written contact loop, %.0f reports per step)\n",
              bulletTotal / steps * 1e3, static_cast<double>(handReports) / steps);
  std::printf("ratio: %.3f (median of %d rounds; range %.3f to %.3f)\n", ratios[ratios.size() / 2], kRounds,
              ratios.front(), ratios.back());
  std::printf("  operator new per step of ours (our code): %.3f (worst step %lld)\n",
              static_cast<double>(news) / steps, worstNews);
  std::printf("  malloc per step of ours beyond that (Bullet's own): %.3f\n", static_cast<double>(mallocs - news) / steps);
  std::printf("  malloc per step of Bullet alone: %.3f\n", static_cast<double>(bulletMallocs) / steps);
  if (sink < 0) std::printf("%f\n", sink);
  return 0;
}
