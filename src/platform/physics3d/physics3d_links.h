#pragma once
// What the 3D physics world keeps for each body and collider between steps: the Bullet objects
// and the values they were made from, so that writes to the public fields are noticed and
// applied at the next physics step instead of in the middle of one.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics3d/contact3d.h"
#include "platform/physics3d/physic_material.h"
#include "platform/physics3d/rigidbody_constraints.h"
#include "platform/physics3d/shape3d.h"

namespace kestrane {

class Rigidbody;
class Collider;

struct Pose3D {
  Vector3 position;
  Quaternion rotation;
  bool operator==(const Pose3D&) const = default;
};

struct BodyLink3D {
  btRigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> shape;
  bool registered = false;
  bool shapeDirty = false;          // the compound must be made again from `children`
  std::vector<Collider*> children;  // solid colliders on the body, in compound order
  Pose3D pose;                      // as last given to or read from Bullet
  uint64_t transformKey = 0;        // the transform chain when transform and body last agreed
  Vector3 velocityAtStepStart;      // what entering contacts report
  // What Bullet was last given or last reported.
  float mass = 0, drag = 0, angularDrag = 0;
  bool useGravity = true, isKinematic = false;
  RigidbodyConstraints constraints;
  Vector3 velocity, angularVelocity;
};

struct ColliderLink3D {
  bool registered = false;
  bool built = false;
  Rigidbody* rigidbody = nullptr;     // the body it hangs on as a compound child, if any
  Rigidbody* ownerBody = nullptr;     // the body it belongs to (also for triggers)
  btCollisionObject* object = nullptr;  // an object of its own: static colliders and triggers
  std::unique_ptr<btCompoundShape> ownShape;
  std::unique_ptr<btCollisionShape> shape;
  Shape3D spec;  // as built, scale applied
  bool trigger = false;
  PhysicMaterial material;
  Pose3D placement;  // in the body's frame (compound child) or the world (own object)
  uint64_t transformKey = 0;
  ContactListeners3D ownListeners, bodyListeners;
};

}  // namespace kestrane
