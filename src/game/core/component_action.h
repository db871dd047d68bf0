#pragma once
// An action that works on one component of its target object and keeps it between uses, so that
// a ball driven every physics step does not search its object's components every step.
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/fsm/action.h"

namespace kestrane {

template <class C>
class ComponentAction : public FsmStateAction {
 protected:
  // The C of `target`, or none. The lookup runs again only when the target is another object
  // than last time or nothing was found last time; each lookup that finds nothing logs the
  // game's warning.
  C* UpdateCache(GameObject* target) {
    if (!target) return nullptr;
    if (target->id() == cachedGameObject_)
      if (C* known = cachedComponent_.get()) return known;
    cachedGameObject_ = target->id();
    C* found = target->template GetComponent<C>();
    cachedComponent_ = found;
    if (!found) engine().log.warning("Missing component: " + C::Type().name + " on: " + target->name);
    return found;
  }
  // The same for an owner target. The machine's own object stays the same for the action's
  // whole life, so then the remembered component is used without looking at the object.
  C* UpdateCache(const FsmOwnerDefault& target) {
    if (target.isOwner() && cachedOwner_)
      if (C* known = cachedComponent_.get()) return known;
    GameObject* o = resolve(target);
    C* found = UpdateCache(o);
    cachedOwner_ = found && target.isOwner();
    return found;
  }

 private:
  Id cachedGameObject_;
  RememberedRef<C> cachedComponent_;
  bool cachedOwner_ = false;  // the remembered component is the own object's
};

}  // namespace kestrane
