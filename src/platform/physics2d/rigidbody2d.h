#pragma once
// A 2D rigid body. While its object is active the physics moves the object (position and z
// rotation), and moving the object's transform moves the body. Colliders on the object and on
// descendants without a body of their own belong to it.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/rigidbody_type2d.h"
#include "platform/physics2d/synced_field.h"

namespace kestrane {

class Rigidbody2D : public Component {
  KESTRANE_TYPE(Rigidbody2D)
 public:
  // Writes to these fields take effect at the next physics update; reads give the value last
  // written, or what the last physics step left. What the physics keeps of the body lives in
  // the world's row for it (physics_links.h), not here.
  Synced<Vector2> velocity{motionMark_};          // world units per second
  Synced<float> angularVelocity{motionMark_, 0};  // degrees per second, counter-clockwise

 private:
  // Beside the velocities, so that a write of them, which the ball actions make every step,
  // reads no other part of the component. It carries the index of the body's row in the world.
  SyncMark motionMark_;

 public:
  BodyTypeField bodyType{mark_, isKinematic, RigidbodyType2D::Dynamic};
  KinematicFlag isKinematic{mark_, bodyType, false};  // bodyType is Kinematic; writing one sets the other
  Synced<float> mass{mark_, 1};
  Synced<float> drag{mark_, 0};            // linear damping
  Synced<float> angularDrag{mark_, 0.05f};
  Synced<float> gravityScale{mark_, 1};
  Synced<bool> freezeRotation{mark_, false};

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
  // The other fields' writes report here, so that a sync tells a write of velocities alone.
  SyncMark mark_;
};

}  // namespace kestrane
