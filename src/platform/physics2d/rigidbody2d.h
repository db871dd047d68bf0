#pragma once
// A 2D rigid body. While its object is active the physics moves the object (position and z
// rotation), and moving the object's transform moves the body. Colliders on the object and on
// descendants without a body of their own belong to it.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/physics_links.h"
#include "platform/physics2d/rigidbody_type2d.h"
#include "platform/physics2d/synced_field.h"

namespace kestrane {

class Rigidbody2D : public Component {
  KESTRANE_TYPE(Rigidbody2D)
 public:
  // Writes to these fields take effect at the next physics update; reads give the value last
  // written, or what the last physics step left. The velocities, the mark of their writes and
  // what the physics keeps of the body's motion share one cache line, the one that the ball
  // actions, the sync and the write-back of every physics step read and write.
  alignas(64) Synced<Vector2> velocity{motionMark_};          // world units per second
  Synced<float> angularVelocity{motionMark_, 0};  // degrees per second, counter-clockwise
 private:
  SyncMark motionMark_;  // the velocities' writes report here, the other fields' in link_.mark
  BodyMotion motion_;

 public:
  BodyTypeField bodyType{link_.mark, isKinematic, RigidbodyType2D::Dynamic};
  KinematicFlag isKinematic{link_.mark, bodyType, false};  // bodyType is Kinematic; writing one sets the other
  Synced<float> mass{link_.mark, 1};
  Synced<float> drag{link_.mark, 0};            // linear damping
  Synced<float> angularDrag{link_.mark, 0.05f};
  Synced<float> gravityScale{link_.mark, 1};
  Synced<bool> freezeRotation{link_.mark, false};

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
