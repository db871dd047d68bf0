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

  // What every physics step reads and writes, as the pass keeps it (pass_cells.h), on whole
  // cache lines: the parameters' cells and the body found on the target in the first two (the
  // pointers the pass follows first in the first), and after them what only a step that does not
  // know its body reads.
  struct alignas(64) Cells : FsmPassCells {
    FsmCell<Vector3> nextFrameForce, CurrentVelocityV3;
    FsmCell<float> speed, FloatToMultiply;
    // Often constants, or none: then their values live here too.
    FsmOwnCell<float> Friction;
    FsmOwnCell<bool> noFriction, cantMove;
    FsmOwnCell<Vector2> CurrentVelocityV2;
    ComponentCache<Rigidbody2D> body;  // its id and the target's in the third line
    bool ownerTarget = false;  // the target is the own object, as of entering the state
    FsmStateAction* action = nullptr;
    static constexpr size_t kHotBytes = 128;
  };
  void bindCells(Cells& c);
  static void FixedUpdateFrom(Cells& c);
  static void prefetchAhead(const Cells& c);

 private:
  Cells& cells() const { return *static_cast<Cells*>(passCells()); }
  Rigidbody2D* body() { return cells().body.find(*this, gameObject); }
  static Rigidbody2D* body(Cells& c);
  // One step's work, on the action's parameters or on their cells.
  template <class Parameters>
  static void drive(Parameters& p, Rigidbody2D& body);
  static const FsmPassRows kRows;
};

}  // namespace kestrane
