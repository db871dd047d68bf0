/*
 * Registers the body component with the physics world when it is enabled and withdraws it on
 * destruction. Between those, reads of position and sleep go through the link to the Bullet body
 * if there is one.
 */
#include "platform/physics3d/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/physics3d/physics3d_world.h"

namespace kestrane {

KESTRANE_DESCRIBE(Rigidbody, Component) {
  return b.doc("A 3D physics body: mass, drags, gravity, kinematic flag, velocities and frozen axes; colliders on it and on children without a body of their own form its shape.").base(Component::Type())
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .field("constraints", &Rigidbody::constraints)
      .build();
}

void Rigidbody::OnEnable() { Physics3DWorld::instance().add(*this); }

Rigidbody::~Rigidbody() { Physics3DWorld::instance().forget(*this); }

Vector3 Rigidbody::position() const {
  // Without a Bullet body the scene transform answers, so callers get a position either way.
  if (!link_.body) return transform().position();
  const btVector3& p = link_.body->getWorldTransform().getOrigin();
  return {p.x(), p.y(), p.z()};
}

// A component that has no Bullet body reports false, the same answer as an awake one.
bool Rigidbody::IsSleeping() const { return link_.body && !link_.body->isActive(); }

}  // namespace kestrane
