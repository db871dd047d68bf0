#pragma once
// Gives a 2D rigid body the velocity kept in the action. With everyFrame, every frame works the
// velocity out afresh (input velocity plus one-shot impulse, flattened, less friction, optionally
// pinned) and every physics step hands the latest result to the body, whatever the physics did
// to it in between.
#include "game/core/component_action.h"
#include "platform/physics2d/contact.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

class SetVelocity2dkkk : public ComponentAction<Rigidbody2D> {
  KESTRANE_TYPE(SetVelocity2dkkk)
 public:
  FsmOwnerDefault gameObject;
  bool everyFrame = false;
  FsmEvent sendEvent;
  FsmFloat storeForce;
  FsmGameObject storeCollider;
  FsmFloat Friction;
  FsmVector3 nextFrameForce;
  FsmFloat velocityMagnitude;
  FsmVector3 newVelocityFsm;
  Vector3 Velocity;  // kept with the action: what the next entry of the state starts with
  FsmVector2 VelocityV2;
  FsmBool noFriction;
  FsmBool cantMove;
  FsmVector3 force;
  FsmVector3 otherBallForce;

  SetVelocity2dkkk() {
    setPasses(kUpdatePass | kFixedUpdatePass);
    setRows(kRows);
  }
  void Reset() override;
  void Init() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

  // A collision reaction the content may call on; no contact reaches it on its own. Stores the
  // other party and the contact's speed, reflects the body's direction off the first contact
  // normal into `Velocity` and puts the bounce and the push, at the body's speed, in `force` and
  // `otherBallForce`.
  void CollisionEnter2D(const Collision2D& c);

 private:
  void DoSetVelocity();
  static const FsmPassRows kRows;
};

}  // namespace kestrane
