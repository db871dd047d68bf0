#pragma once
// A 2D rigid body. While its object is active the physics moves the object (position and z
// rotation), and moving the object's transform moves the body. Colliders on the object and on
// descendants without a body of their own belong to it.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/physics_links.h"
#include "platform/physics2d/rigidbody_type2d.h"

namespace kestrane {

class Rigidbody2D : public Component {
  KESTRANE_TYPE(Rigidbody2D)
 public:
  // Writes to these fields take effect at the next physics update; reads give the value last
  // written, or what the last physics step left.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  bool isKinematic = false;  // bodyType is Kinematic; writing one changes the other
  float mass = 1;
  float drag = 0;            // linear damping
  float angularDrag = 0.05f;
  float gravityScale = 1;
  bool freezeRotation = false;
  Vector2 velocity;          // world units per second
  float angularVelocity = 0; // degrees per second, counter-clockwise

  // Where the body is (the transform's place until the physics has made the body).
  Vector2 position() const;
  float rotation() const;  // degrees
  bool IsSleeping() const;

  Rigidbody2D() { setHooks(0); }  // the physics system drives it, not the frame passes
  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody2D() override;

 private:
  friend class Physics2DWorld;
  friend class ContactDispatch;
  BodyLink link_;
};

}  // namespace kestrane
