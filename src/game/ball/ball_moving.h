#pragma once
// Advances the ball's velocity by one frame: input velocity plus the one-shot impulse, flattened
// onto the plane of play, damped by linear friction, optionally pinned, published three ways.
#include "platform/fsm/action.h"

namespace kestrane {

class BallMoving : public FsmStateAction {
  KESTRANE_TYPE(BallMoving)
 public:
  // The content's order of these fields is the description's; here the ones every update
  // reads come first, so that they share as few cache lines as possible.
  FsmVector3 newVelocityFsm;
  FsmVector3 nextFrameForce;
  FsmBool noFriction;
  FsmFloat Friction;
  FsmFloat velocityMagnitude;
  FsmBool cantMove;
  FsmVector2 VelocityV2;
  FsmVector3 CurrentVelocityFsm;
  FsmVector2 CurrentVelocityFsmVector2;
  Vector3 Velocity;  // working value, overwritten at the start of every update
  bool everyFrame = false;
  FsmOwnerDefault gameObject;  // accepted with the data, read by no step

  BallMoving() {
    setPasses(kUpdatePass);
    setRows(kRows);
  }
  void OnEnter() override;
  void OnUpdate() override;

 private:
  static const FsmPassRows kRows;
};

}  // namespace kestrane
