#pragma once
// Fills a list component with the children, or all descendants, of a parent object.
#include "platform/engine/handle.h"
#include "platform/fsm/action.h"
#include "platform/fsm/object_list.h"

namespace kestrane {

class KArrayListGetAllChild : public FsmStateAction {
  KESTRANE_TYPE(KArrayListGetAllChild)
 public:
  FsmOwnerDefault gameObject;
  FsmString reference;
  FsmGameObject parent;
  FsmBool includeInactive;
  FsmBool includeParent;
  FsmBool takeOnlyDepth0;

  KArrayListGetAllChild() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;
  // The collection alone, into the list found on the latest entry. A missing parent leaves the
  // list as it is.
  void getAllChilds(GameObject* parentObject);

 private:
  void collectTree(GameObject& o, bool includeInactive);
  Ref<ObjectList> list_;
};

}  // namespace kestrane
