// Particle systems: hits on 3D colliders reported to both objects, and the same particles for
// the same seed.
#include <gtest/gtest.h>

#include "platform/particles/particle_system.h"
#include "platform/physics3d/physics3d_fixture.h"

namespace kestrane::test {
namespace {

using Contacts3D = EngineTest;

// Advances the engine one fixed step per call, so particles move and collide in equal increments.
// The tests below build a fountain, step it, and then compare the hits recorded on both objects or
// the particle positions of two seeded runs.
void steps(int n) {
  for (int i = 0; i < n; ++i) engine().step(engine().settings.fixedDeltaTime);
}

TEST_F(Contacts3D, ParticlesThatHitAColliderAreReportedToBothObjects) {
  GameObject* target = object("Target", nullptr, {0, 3, 0});
  target->AddComponent<BoxCollider>()->size = {4, 0.5f, 4};
  auto* onTarget = target->AddComponent<Recorder3D>();
  GameObject* fountain = object("Fountain", nullptr, {0, 0, 0});
  auto* ps = fountain->AddComponent<ParticleSystem>();
  ps->collision = true;
  ps->emissionRate = 0;
  // With the rate at 0 the burst is the only source: ten particles, each expected to hit at least
  // once.
  ps->burstCount = 10;
  ps->startSpeed = 10;
  ps->coneAngle = 10;
  auto* onFountain = fountain->AddComponent<Recorder3D>();
  steps(20);
  EXPECT_GE(onTarget->count("particle"), 10);
  EXPECT_EQ(onTarget->count("particle"), onFountain->count("particle"));
  EXPECT_EQ(onTarget->count("particle"), ps->collisionCount());
  EXPECT_EQ(onTarget->heard[0].other, "Fountain");
  EXPECT_EQ(onFountain->heard[0].other, "Target");
  // The box is centred at y 3 and 0.5 high, so its underside is at 2.75; the extra 0.01 is
  // tolerance.
  for (const ParticleSystem::Particle& p : ps->particles()) EXPECT_LT(p.position.y, 2.76f);
}

TEST_F(Contacts3D, ParticlesRepeatForTheSameSeed) {
  auto run = [] {
    engine().reset();
    // Seeded after the reset and before the system exists, so both runs draw the same numbers from
    // the start.
    engine().random.setSeed(7);
    GameObject* fountain = object("Fountain");
    auto* ps = fountain->AddComponent<ParticleSystem>();
    ps->coneAngle = 40;
    steps(30);
    return ps->particles().back().position;
  };
  const Vector3 first = run();
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace kestrane::test
