/*
 * Sets the centre of a sphere collider from a vector and three optional overrides. OnEnter applies
 * it at once, and with everyFrame OnFixedUpdate applies it again at each physics step, both
 * through DoSetCenter. OnPreprocess asks the machine for those physics steps beforehand, and only
 * when they are wanted.
 */
#include "game/actions/set_sphere_collider_center.h"

#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(SetSphereColliderCenter, Action) {
  return b.doc("Moves the centre of an object's 3D sphere collider, once or every physics step; set floats override the vector's components.").runs("On enter, and every physics step with everyFrame (without it, once on enter, then it finishes). Writes the centre of the object's SphereCollider.").base(FsmStateAction::Type())
      .field("gameObject", &SetSphereColliderCenter::gameObject, "The object whose SphereCollider is moved (default: the own object).")
      .field("vector", &SetSphereColliderCenter::vector, "The new centre (none: from x, y and z, 0 where those are none too).")
      .field("x", &SetSphereColliderCenter::x, "Overrides the centre's x when set.")
      .field("y", &SetSphereColliderCenter::y, "Overrides the centre's y when set.")
      .field("z", &SetSphereColliderCenter::z, "Overrides the centre's z when set.")
      .field("everyFrame", &SetSphereColliderCenter::everyFrame, "On: repeat every physics step; off: once on enter.")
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
  if (everyFrame) fsm().handleFixedUpdate();
}

void SetSphereColliderCenter::OnEnter() {
  DoSetCenter();
  if (!everyFrame) Finish();
}

// Needs no test of everyFrame, because OnEnter has already finished the action without it.
void SetSphereColliderCenter::OnFixedUpdate() { DoSetCenter(); }

void SetSphereColliderCenter::DoSetCenter() {
  SphereCollider* sphere = UpdateCache(gameObject);
  if (!sphere) return;
  // The parameters are read anew on each call. A vector of (1, 2, 3) with y set to 5 gives (1, 5,
  // 3); with no vector and only x set to 4 the centre is (4, 0, 0).
  Vector3 c = vector.IsNone() ? Vector3{x.value(), y.value(), z.value()} : vector.value();
  if (!x.IsNone()) c.x = x.value();
  if (!y.IsNone()) c.y = y.value();
  if (!z.IsNone()) c.z = z.value();
  sphere->center = c;
}

}  // namespace kestrane
