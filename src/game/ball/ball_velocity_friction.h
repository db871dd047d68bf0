#pragma once
// Drives the ball's 2D rigid body: each update starts from the body's own velocity (so bounces
// and pushes from the physics carry over), adds the one-shot impulse, applies the one-shot
// factor, flattens, takes friction away, optionally pins the ball, publishes the result and
// writes it back with the spin cancelled.
#include "game/core/component_action.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

class BallVelocityFriction : public ComponentAction<Rigidbody2D> {
  KESTRANE_TYPE(BallVelocityFriction)
 public:
  FsmOwnerDefault gameObject;
  FsmFloat speed;
  FsmFloat Friction;
  FsmBool noFriction;
  FsmBool cantMove;
  FsmVector3 nextFrameForce;
  FsmFloat FloatToMultiply;
  FsmVector2 CurrentVelocityV2;
  FsmVector3 CurrentVelocityV3;
  bool everyFrame = false;

  BallVelocityFriction() {
    setPasses(kFixedUpdatePass);
    setRows(kRows);
  }
  void Reset() override;
  void Init() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoSetVelocity();
  Vector3 Velocity;  // working value, overwritten at the start of every update
  static const FsmPassRows kRows;
};

}  // namespace kestrane
