#pragma once
// Moves the centre of an object's 3D sphere collider, once on entry or, with everyFrame, every
// physics step. Each component of the new centre is its own float when set, else that component
// of `vector` when set, else 0; the physics takes it up at its next step.
#include "game/core/component_action.h"
#include "platform/physics3d/collider.h"

namespace kestrane {

class SetSphereColliderCenter : public ComponentAction<SphereCollider> {
  KESTRANE_TYPE(SetSphereColliderCenter)
 public:
  FsmOwnerDefault gameObject;
  FsmVector3 vector;
  FsmFloat x;
  FsmFloat y;
  FsmFloat z;
  bool everyFrame = false;

  SetSphereColliderCenter() { setPasses(kFixedUpdatePass); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoSetCenter();
};

}  // namespace kestrane
