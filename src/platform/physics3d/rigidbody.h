#pragma once
// A 3D rigid body. While its object is active the physics moves the object (position and
// rotation), and moving the object's transform moves the body. Colliders on the object and on
// descendants without a body of their own belong to it, as one compound shape.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics3d/physics3d_links.h"
#include "platform/physics3d/rigidbody_constraints.h"

namespace kestrane {

class Rigidbody : public Component {
  KESTRANE_TYPE(Rigidbody)
 public:
  // Writes take effect at the next physics step; reads give the value last written, or what
  // the last step left.
  float mass = 1;
  float drag = 0;  // linear damping
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its transform, pushing others
  Vector3 velocity;          // world units per second
  Vector3 angularVelocity;   // radians per second, about the world axes
  RigidbodyConstraints constraints;

  Vector3 position() const;
  bool IsSleeping() const;

  Rigidbody() { setHooks(0); }  // the physics system drives it, not the frame passes
  void OnEnable() override;
  ~Rigidbody() override;

 private:
  friend class Physics3DWorld;
  friend class ContactDispatch3D;
  friend class Collider;
  BodyLink3D link_;
};

}  // namespace kestrane
