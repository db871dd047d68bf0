/*
 * Drives an object to and fro between two ends measured from where it woke. Each frame it aims at
 * the current end, turns round once that end is within one step, and then either hands a velocity
 * to the body or shifts the transform itself. Without a current level the pace is 1.
 */
#include "game/arcade/mover.h"

#include "game/arcade/arcade_level.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(Mover, Component) {
  return b.doc("Moves its object (or its Kinematic body) back and forth between two offsets, at the level's pace.")
      .base(Component::Type())
      .field("from", &Mover::from, "One end of the path, an offset from where the object starts.")
      .field("to", &Mover::to, "The other end of the path (where it heads first), an offset from where the object starts.")
      .field("speed", &Mover::speed, "Units a second along the path, times the level's pace.")
      .field("rest", &Mover::rest, "Seconds it waits at each end.")
      .field("spin", &Mover::spin, "Degrees a second it turns about z, times the pace (with a body: its angular velocity).")
      .build();
}

void Mover::Awake() {
  body_ = gameObject().GetComponent<Rigidbody2D>();
  start_ = transform().position();
}

void Mover::Update() {
  const float dt = Time::deltaTime();
  ArcadeLevel* level = ArcadeLevel::current();
  const float pace = level ? level->pace() : 1;
  const Vector3 target = start_ + Vector3{towardsTo_ ? to.x : from.x, towardsTo_ ? to.y : from.y, 0};
  const Vector3 here = transform().position();
  Vector3 d = target - here;
  // Depth is left out, so it affects neither the distance nor the direction.
  d.z = 0;
  const float dist = d.magnitude();
  float v = speed * pace;
  if (resting_ > 0) {
    // Travel stops during the rest, but the spin below goes on.
    resting_ -= dt;
    v = 0;
  } else if (dist <= v * dt || dist < 1e-3f) {
    // At speed 2 and a frame of 0.02 s a step is 0.04, so it turns at that distance or less. `d`
    // still points to the old end for this frame; the new end and the rest take effect from the
    // next.
    towardsTo_ = !towardsTo_;
    resting_ = rest;
  }
  // Very close to the end the direction is undefined, so the velocity is zero instead of a
  // division by almost nothing.
  const Vector2 vel = dist > 1e-4f ? Vector2{d.x / dist * v, d.y / dist * v} : Vector2{0, 0};
  if (body_) {
    // Physics does the moving here, so the transform is left alone; writing both would move the
    // object twice.
    body_->velocity = vel;
    body_->angularVelocity = spin * pace;
  } else {
    transform().setPosition(here + Vector3{vel.x * dt, vel.y * dt, 0});
    if (spin != 0) {
      const Vector3 e = transform().localRotation().eulerAngles();
      transform().setLocalEulerAngles({e.x, e.y, e.z + spin * pace * dt});
    }
  }
}

}  // namespace kestrane
