/*
 * Keeps a list of particles and advances it once per physics step: simulate() lets out the
 * particles that are due, moves and ages each one, bounces it off what it ran into, then drops
 * those that have reached their lifetime. Positions and velocities are in world space and the
 * object's transform is read when a particle is let out, so live particles do not follow a moving
 * object. Both Emit() and simulate() call seed() before emitOne() draws a number. A hit is
 * recorded with the 3D world's contacts.
 */
#include "platform/particles/particle_system.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/det_math.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"

namespace kestrane {

KESTRANE_DESCRIBE(ParticleSystem, Component) {
  return b.doc("Particles let out in a cone that fall, fade and, with `collision`, bounce off 3D colliders and report particle collisions both ways.").base(Component::Type())
      .field("emitting", &ParticleSystem::emitting, "Off: no new particles are let out.")
      .field("emissionRate", &ParticleSystem::emissionRate, "Particles let out per second.")
      .field("burstCount", &ParticleSystem::burstCount, "Particles let out at once when emission starts (and by Burst).")
      .field("startSpeed", &ParticleSystem::startSpeed, "Speed of a new particle, world units per second.")
      .field("startLifetime", &ParticleSystem::startLifetime, "Seconds a particle lives.")
      .field("coneAngle", &ParticleSystem::coneAngle, "Degrees from the object's up axis that directions may spread.")
      .field("planar", &ParticleSystem::planar, "On: directions stay in the object's local x-y plane.")
      .field("gravityModifier", &ParticleSystem::gravityModifier, "Share of the project's gravity that pulls particles.")
      .field("startSize", &ParticleSystem::startSize, "Diameter of a particle.")
      .field("startColor", &ParticleSystem::startColor, "Colour of a new particle.")
      .field("maxParticles", &ParticleSystem::maxParticles, "Most particles alive at once.")
      .field("collision", &ParticleSystem::collision, "On: particles bounce off 3D colliders and report particle collisions both ways.")
      .field("collidesWith", &ParticleSystem::collidesWith, "Layers the particles collide with.")
      .field("bounce", &ParticleSystem::bounce, "Share of speed a particle keeps off a surface.")
      .field("lifetimeLoss", &ParticleSystem::lifetimeLoss, "Share of the start lifetime each hit takes away.")
      .method("Burst", &ParticleSystem::Burst, "Lets out burstCount particles now.")
      .method("Clear", &ParticleSystem::Clear, "Removes every live particle.")
      .build();
}

namespace {

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 toVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The nearest solid collider along a particle's path, on a layer the system collides with.
class ParticleRay : public btCollisionWorld::RayResultCallback {
 public:
  ParticleRay(LayerMask mask, const GameObject& self) : mask_(mask), self_(self) {}
  // Replaces Bullet's own group and mask test, so layers are checked in addSingleResult() instead.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  // Returning the current closest fraction for a rejected collider leaves the ray at its length,
  // so a trigger or a foreign layer in front does not hide a solid collider behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet gives no shape info for a plain convex shape, hence -1; for a part of a compound the
    // triangle index holds the child's index.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = Physics3DWorld::colliderOf(r.m_collisionObject, child);
    if (!c || !c->isActiveAndEnabled() || c->isTrigger || &c->gameObject() == &self_ ||
        !mask_.contains(c->gameObject().layer))
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = c;
    return r.m_hitFraction;
  }
  Collider* hit = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  LayerMask mask_;
  const GameObject& self_;
};

}  // namespace

// There is no matching OnDisable(): simulate() returns early while the system is disabled, so its
// particles stand still and go on when it is enabled again.
void ParticleSystem::OnEnable() { Physics3DWorld::instance().add(*this); }

ParticleSystem::~ParticleSystem() { Physics3DWorld::instance().forget(*this); }

// Each system draws its own numbers, seeded once from the run's generator, so that other users
// of the run's numbers do not change its particles after it started.
void ParticleSystem::seed() {
  if (seeded_) return;
  seeded_ = true;
  random_.setSeed(uint64_t{engine().random.next()} << 32 | engine().random.next());
  // A negative maxParticles would turn into a huge size_t without the max().
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

// Works with `emitting` off too; zero or a negative n lets out nothing.
void ParticleSystem::Emit(int n) {
  seed();
  for (int i = 0; i < n; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  // At the limit the particle is dropped, not postponed, and no random number is used up.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad;
  Vector3 local;
  if (planar) {
    // Angle 0 is the local up axis; 90 degrees gives (-1, 0, 0).
    const float a = random_.Range(-cone, cone);
    local = {-detmath::sin(a), detmath::cos(a), 0};
  } else {
    const float around = random_.Range(0.0f, 6.2831853f);
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding them at the axis. A 60 degree cone draws c from 0.5 to 1.
    const float c = random_.Range(detmath::cos(cone), 1.0f);
    // Rounding can take 1 - c * c just below zero, which would make the root NaN.
    const float s = std::sqrt(std::fmax(0.0f, 1 - c * c));
    local = {s * detmath::cos(around), c, s * detmath::sin(around)};
  }
  Particle p;
  p.position = transform().position();
  p.velocity = transform().TransformDirection(local) * startSpeed;
  // With a lifetime of 0 the particle is removed at the end of the next step that runs.
  p.lifetime = std::fmax(startLifetime, 0.0f);
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (!isActiveAndEnabled()) return;
  seed();
  if (emitting) {
    if (!burstDone_) Emit(burstCount);
    // Never set back, so turning `emitting` off and on again gives no second burst.
    burstDone_ = true;
    // The fraction waits for later steps: 10 per second at a step of 0.02 s adds 0.2, about one
    // particle every five steps.
    owed_ += std::fmax(emissionRate, 0.0f) * dt;
    while (owed_ >= 1) {
      owed_ -= 1;
      // What is owed is paid even when the list is full, so no backlog bursts out once there is
      // room.
      emitOne();
    }
  }
  const Vector3 g = Physics3DWorld::instance().gravity * gravityModifier;
  for (Particle& p : particles_) {
    const Vector3 from = p.position;
    // Velocity changes before position, so the move already uses this step's gravity.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    p.age += dt;
    // Comes after ageing and before the removal below, so lifetime lost to a hit can end the
    // particle in this same step.
    if (collision) collide(p, from);
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

// Tests the step's straight path as a ray, so the particle's size plays no part and at most one
// hit is handled per step.
void ParticleSystem::collide(Particle& p, Vector3 from) {
  btDiscreteDynamicsWorld* world = Physics3DWorld::instance().world();
  if (!world || from == p.position) return;
  ParticleRay ray(collidesWith, gameObject());
  world->rayTest(toBt(from), toBt(p.position), ray);
  if (!ray.hit) return;
  const Vector3 n = toVector(ray.normal.normalized());
  const Vector3 at = Vector3::Lerp(from, p.position, ray.m_closestHitFraction);
  // Lifted slightly off the surface so that the next ray does not start on it. The rest of this
  // step's travel is given up.
  p.position = at + n * 0.001f;
  // Scales the whole velocity, sliding part included: with bounce 0.5, falling at 4 onto a flat
  // floor gives 2 upwards.
  p.velocity = Vector3::Reflect(p.velocity, n) * std::fmax(bounce, 0.0f);
  p.age += lifetimeLoss * p.lifetime;
  ++collisions_;
  Physics3DWorld::instance().contacts().recordParticleHit(gameObject(), *ray.hit);
}

}  // namespace kestrane
