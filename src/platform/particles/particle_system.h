#pragma once
// A small particle system: particles leave the object in a cone around its up axis, fall with
// gravity and fade out at the end of their lifetime. With `collision` on they bounce off 3D
// colliders (triggers excepted), and each hit is reported as a particle collision both ways:
// to the object hit, naming this system's object, and to this system's object, naming the
// object hit. Moved in the physics step; the same seed gives the same particles.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/references.h"
#include "platform/physics3d/physics3d_world.h"

namespace kestrane {

class ParticleSystem : public Component, public Physics3DFollower {
  KESTRANE_TYPE(ParticleSystem)
 public:
  bool emitting = true;
  float emissionRate = 10;  // particles per second
  int burstCount = 0;       // particles let out at once when emission starts
  float startSpeed = 5;
  float startLifetime = 2;  // seconds
  float coneAngle = 25;     // degrees from the up axis
  bool planar = true;       // directions stay in the object's local x-y plane
  float gravityModifier = 1;
  float startSize = 0.1f;   // diameter
  Color startColor = Color::white();
  int maxParticles = 200;
  bool collision = false;
  LayerMask collidesWith{~0u};
  float bounce = 0.5f;        // speed kept off a surface
  float lifetimeLoss = 0;     // share of the start lifetime each hit takes away

  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Particle collisions reported so far.
  int collisionCount() const { return collisions_; }

  // Lets out n particles now.
  void Emit(int n);
  // Lets out `burstCount` particles now.
  void Burst() { Emit(burstCount); }
  void Clear() { particles_.clear(); }

  // One physics step: emit, move, collide, age.
  void simulate(float dt);
  void followStep(float dt) override { simulate(dt); }

  ParticleSystem() { setHooks(0); }  // the physics system moves it
  void OnEnable() override;
  ~ParticleSystem() override;

 private:
  void seed();
  void emitOne();
  void collide(Particle& p, Vector3 from);
  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool burstDone_ = false;
  float owed_ = 0;  // emission carried over between steps
  int collisions_ = 0;
};

}  // namespace kestrane
