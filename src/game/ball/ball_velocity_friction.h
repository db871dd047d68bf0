#pragma once
// Drives the ball's 2D rigid body: each update starts from the body's own velocity (so bounces
// and pushes from the physics carry over), adds the one-shot impulse, applies the one-shot
// factor, flattens, takes friction away, optionally pins the ball, publishes the result and
// writes it back with the spin cancelled.
#include "game/core/component_action.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

class BallVelocityFriction : public FsmStateAction {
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
  bool everyFrame = false;  // read when the state is entered

  static void* operator new(size_t size) { return allocateApart(size); }
  static void operator delete(void* p) noexcept { releaseApart(p); }
  BallVelocityFriction() {
    setPasses(kFixedUpdatePass);
    setRows(kRows);
  }
  void Reset() override;
  void Init() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

  // The physics-step pass runs from a record (pass_cells.h), on whole cache lines: the cells of
  // the parameters the description marks hot, those that are often constants (or none) with
  // their values, in the first two lines, and then what the type keeps there itself: the body
  // found on the target (its pointer and check in the second line; its id and the target's, which
  // only a step that does not know its body reads, after them).
  struct Record {
    ComponentCache<Rigidbody2D> body;
    bool ownerTarget = false;  // the target is the own object, as of entering the state
    static constexpr size_t kAlign = 64;
    static constexpr size_t kHotBytes = 24;  // the body's flag, pointer and check
  };
  static void FixedUpdateFrom(FsmRecord<BallVelocityFriction>& r);
  static void prefetchAhead(const FsmRecord<BallVelocityFriction>& r);

 private:
  FsmRecord<BallVelocityFriction>& record() const {
    return *static_cast<FsmRecord<BallVelocityFriction>*>(passCells());
  }
  Rigidbody2D* body();
  static Rigidbody2D* body(FsmRecord<BallVelocityFriction>& r);
  // One step's work, on the action's parameters or on their cells in the record.
  template <class Parameters>
  static void drive(Parameters& p, Rigidbody2D& body);
  static const FsmPassRows kRows;
};

}  // namespace kestrane
