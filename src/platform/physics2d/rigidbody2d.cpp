/*
 * Ties a body component's life to the physics world and answers where the body is. Enabling,
 * disabling and destroying only notify the world, which makes or drops the Box2D body itself; the
 * readers ask it for that body each time and keep no pointer.
 */
#include "platform/physics2d/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d_world.h"

namespace kestrane {

KESTRANE_DESCRIBE(Rigidbody2D, Component) {
  return b.doc("A 2D physics body: dynamic, kinematic or static, with mass, drags, gravity scale and velocity.").base(Component::Type())
      .field("bodyType", &Rigidbody2D::bodyType, "Dynamic: moved by forces and contacts; Kinematic: moved only by its velocity; Static: never moves.")
      .field("isKinematic", &Rigidbody2D::isKinematic, "Whether bodyType is Kinematic (writing one changes the other).")
      .field("mass", &Rigidbody2D::mass, "Mass of the body.")
      .field("drag", &Rigidbody2D::drag, "Linear damping: how fast its velocity fades by itself.")
      .field("angularDrag", &Rigidbody2D::angularDrag, "How fast its spin fades by itself.")
      .field("gravityScale", &Rigidbody2D::gravityScale, "Share of the project's gravity the body feels (0: none).")
      .field("freezeRotation", &Rigidbody2D::freezeRotation, "On: contacts never turn the body.")
      .field("velocity", &Rigidbody2D::velocity, "World units per second (writes take effect at the next physics step).")
      .field("angularVelocity", &Rigidbody2D::angularVelocity, "Spin in degrees per second, counter-clockwise.")
      .build();
}

void Rigidbody2D::OnEnable() { Physics2DWorld::instance().add(*this); }
// Names no body, so the next sync looks at every one; until then the Box2D body may still exist.
void Rigidbody2D::OnDisable() { Physics2DWorld::instance().changed(); }

Rigidbody2D::~Rigidbody2D() { Physics2DWorld::instance().forget(*this); }

// With a Box2D body, a transform written since the last sync does not show here yet.
Vector2 Rigidbody2D::position() const {
  if (const b2Body* b = Physics2DWorld::instance().box2dBody(*this)) return {b->GetPosition().x, b->GetPosition().y};
  return transform().position().xy();
}

// Box2D's angle is in radians and keeps whole turns: 3π reads as 540 degrees, not 180.
float Rigidbody2D::rotation() const {
  if (const b2Body* b = Physics2DWorld::instance().box2dBody(*this)) return b->GetAngle() * kRad2Deg;
  return planarPose(transform()).angle * kRad2Deg;
}

// A body not yet made counts as not sleeping.
bool Rigidbody2D::IsSleeping() const {
  const b2Body* b = Physics2DWorld::instance().box2dBody(*this);
  return b && !b->IsAwake();
}

}  // namespace kestrane
