#pragma once
// Advances the ball's velocity by one frame: input velocity plus the one-shot impulse, flattened
// onto the plane of play, damped by linear friction, optionally pinned, published three ways.
#include "platform/fsm/action.h"

namespace kestrane {

class BallMoving : public FsmStateAction {
  KESTRANE_TYPE(BallMoving)
 public:
  FsmOwnerDefault gameObject;  // accepted with the data, read by no step
  FsmFloat Friction;
  FsmVector3 nextFrameForce;
  FsmFloat velocityMagnitude;
  FsmVector3 newVelocityFsm;
  FsmVector3 CurrentVelocityFsm;
  FsmVector2 CurrentVelocityFsmVector2;
  Vector3 Velocity;  // working value, overwritten at the start of every update
  FsmVector2 VelocityV2;
  FsmBool noFriction;
  FsmBool cantMove;
  bool everyFrame = false;

  void OnEnter() override;
  void OnUpdate() override;
};

}  // namespace kestrane
