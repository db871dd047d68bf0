/*
 * Describes the body's fields for content and ties the component to the physics world. Enabling
 * registers it and destruction removes it, while the Bullet body behind link_ is made and dropped
 * by the world's sync(), so it may be null at any time.
 */
#include "platform/physics3d/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/physics3d/physics3d_world.h"

namespace kestrane {

KESTRANE_DESCRIBE(Rigidbody, Component) {
  return b.doc("A 3D physics body: mass, drags, gravity, kinematic flag, velocities and frozen axes; colliders on it and on children without a body of their own form its shape.").base(Component::Type())
      .field("mass", &Rigidbody::mass, "Mass of the body.")
      .field("drag", &Rigidbody::drag, "Linear damping: how fast its velocity fades by itself.")
      .field("angularDrag", &Rigidbody::angularDrag, "How fast its spin fades by itself.")
      .field("useGravity", &Rigidbody::useGravity, "Off: the project's gravity does not pull it.")
      .field("isKinematic", &Rigidbody::isKinematic, "On: moved only by its transform, pushing others.")
      .field("velocity", &Rigidbody::velocity, "World units per second (writes take effect at the next physics step).")
      .field("angularVelocity", &Rigidbody::angularVelocity, "Spin in radians per second about the world axes.")
      .field("constraints", &Rigidbody::constraints, "The position and rotation axes the physics may not change.")
      .build();
}

// Enabling again changes nothing in the list, since add() skips registered bodies.
void Rigidbody::OnEnable() { Physics3DWorld::instance().add(*this); }

Rigidbody::~Rigidbody() { Physics3DWorld::instance().forget(*this); }

Vector3 Rigidbody::position() const {
  // Without a Bullet body the transform answers; otherwise a fresh transform write shows here only
  // after the next sync().
  if (!link_.body) return transform().position();
  const btVector3& p = link_.body->getWorldTransform().getOrigin();
  return {p.x(), p.y(), p.z()};
}

// Kinematic bodies have deactivation disabled, so they count as awake.
bool Rigidbody::IsSleeping() const { return link_.body && !link_.body->isActive(); }

}  // namespace kestrane
