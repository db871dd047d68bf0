#pragma once
// Switches 2D colliders of an object on or off while a level runs: one given collider, every
// collider of one kind, or every collider at once, optionally on the object's active
// descendants too; its rigid-body mode sets the kinematic flag of the object's bodies instead.
#include <array>

#include "platform/engine/handle.h"
#include "platform/fsm/action.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

class EnableCollider2D : public FsmStateAction {
  KESTRANE_TYPE(EnableCollider2D)
 public:
  enum class Selection { None, Box, Circle, Edge, Polygon, Rigidbody };

  FsmOwnerDefault gameObject;
  Ref<Collider2D> component;
  // Also state: the action clears it to None itself, and the cleared value stays.
  Selection colliderSelect = Selection::None;
  FsmBool enable;
  FsmBool inclChildren;
  FsmBool allCollider;

  EnableCollider2D() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;

 private:
  void switchColliders(GameObject& o, Selection kind, bool children);
  void setKinematic(GameObject& o, bool children);
  void switchDirectComponent(GameObject& o);
};

template <>
struct EnumNames<EnableCollider2D::Selection> {
  static constexpr std::array names{"None", "Box", "Circle", "Edge", "Polygon", "Rigidbody"};
};

}  // namespace kestrane
