/*
 * Entry and each physics step go through the same DoSetCenter, which looks up the collider and
 * builds the centre anew, so changed variables take effect at the next step.
 */
#include "game/actions/set_sphere_collider_center.h"

#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(SetSphereColliderCenter, Action) {
  return b.doc("Moves the centre of an object's 3D sphere collider, once or every physics step; set floats override the vector's components.").base(FsmStateAction::Type())
      .field("gameObject", &SetSphereColliderCenter::gameObject)
      .field("vector", &SetSphereColliderCenter::vector)
      .field("x", &SetSphereColliderCenter::x)
      .field("y", &SetSphereColliderCenter::y)
      .field("z", &SetSphereColliderCenter::z)
      .field("everyFrame", &SetSphereColliderCenter::everyFrame)
      .build();
}

void SetSphereColliderCenter::Reset() {
  gameObject = {};
  vector = FsmVector3::none();
  x = FsmFloat::none();
  y = FsmFloat::none();
  z = FsmFloat::none();
  everyFrame = false;
}

void SetSphereColliderCenter::OnPreprocess() {
  // The machine is asked for physics steps only when the action will use them.
  if (everyFrame) fsm().handleFixedUpdate();
}

void SetSphereColliderCenter::OnEnter() {
  DoSetCenter();
  if (!everyFrame) Finish();
}

void SetSphereColliderCenter::OnFixedUpdate() { DoSetCenter(); }

void SetSphereColliderCenter::DoSetCenter() {
  SphereCollider* sphere = UpdateCache(gameObject);
  // A single run still finishes without a collider; with everyFrame the next step tries again.
  if (!sphere) return;
  // A vector of (1, 2, 3) with only y set to 5 gives (1, 5, 3).
  Vector3 c = vector.IsNone() ? Vector3{x.value(), y.value(), z.value()} : vector.value();
  if (!x.IsNone()) c.x = x.value();
  if (!y.IsNone()) c.y = y.value();
  if (!z.IsNone()) c.z = z.value();
  sphere->center = c;
}

}  // namespace kestrane
