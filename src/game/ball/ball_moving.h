#pragma once
// Advances the ball's velocity by one frame: input velocity plus the one-shot impulse, flattened
// onto the plane of play, damped by linear friction, optionally pinned, published three ways.
#include "platform/fsm/action.h"

namespace kestrane {

class BallMoving : public FsmStateAction {
  KESTRANE_TYPE(BallMoving)
 public:
  FsmVector3 newVelocityFsm;
  FsmVector3 nextFrameForce;
  FsmBool noFriction;
  FsmFloat Friction;
  FsmFloat velocityMagnitude;
  FsmBool cantMove;
  FsmVector2 VelocityV2;
  FsmVector3 CurrentVelocityFsm;
  FsmVector2 CurrentVelocityFsmVector2;
  bool everyFrame = false;
  FsmOwnerDefault gameObject;  // accepted with the data, read by no step

  static void* operator new(size_t size) { return allocateApart(size); }
  static void operator delete(void* p) noexcept { releaseApart(p); }
  BallMoving() {
    setPasses(kUpdatePass);
    setRows(kRows);
  }
  void OnEnter() override;
  void OnUpdate() override;

  // The frame pass runs from a record (pass_cells.h): the cells of the parameters the
  // description marks hot, and the working value `Velocity`, overwritten at the start of every
  // update.
  struct Record {
    Vector3 Velocity;
  };
  static void UpdateFrom(FsmRecord<BallMoving>& r);
  Vector3& Velocity();

 private:
  FsmRecord<BallMoving>& record() const { return *static_cast<FsmRecord<BallMoving>*>(passCells()); }
  // One frame's step, on the action's parameters or on their cells in the record.
  template <class Parameters>
  static void update(Parameters& p, Vector3& velocity);
  static const FsmPassRows kRows;
};

}  // namespace kestrane
