#pragma once
// An action that works on one component of its target object and keeps it between uses, so that
// a ball driven every physics step does not search its object's components every step.
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/fsm/action.h"

namespace kestrane {

// The component an action last found on its target. An action whose pass runs from a record
// (pass_cells.h) keeps it there, next to its other cells.
template <class C>
struct ComponentCache {
  // The C of `target`, or none. The lookup runs again only when the target is another object
  // than last time or nothing was found last time; each lookup that finds nothing logs the
  // game's warning.
  C* find(GameObject* target) {
    if (!target) return nullptr;
    if (target->id() == gameObject)
      if (C* known = component.get()) return known;
    gameObject = target->id();
    C* found = target->template GetComponent<C>();
    component = found;
    if (!found) engine().log.warning("Missing component: " + C::Type().name + " on: " + target->name);
    return found;
  }
  // The same for the target of `action`. The machine's own object stays the same for the
  // action's whole life, so then the remembered component is used without looking at the object.
  C* find(const FsmStateAction& action, const FsmOwnerDefault& target) {
    if (target.isOwner())
      if (C* known = ownersComponent()) return known;
    C* found = find(action.resolve(target));
    owner = found && target.isOwner();
    return found;
  }
  // The remembered component when it is the own object's and still alive.
  C* ownersComponent() const { return owner ? component.get() : nullptr; }

  // What a step that knows its component reads comes first: the flag, then the remembered
  // component's pointer and check; its id and the target's after them.
  bool owner = false;  // the remembered component is the own object's
  RememberedRef<C> component;
  Id gameObject;
};

template <class C>
class ComponentAction : public FsmStateAction {
 protected:
  C* UpdateCache(GameObject* target) { return cache_.find(target); }
  C* UpdateCache(const FsmOwnerDefault& target) { return cache_.find(*this, target); }

 private:
  ComponentCache<C> cache_;
};

}  // namespace kestrane
