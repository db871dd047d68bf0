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
  // Whether `target` has a C. The lookup runs again only when the target is another object than
  // last time or nothing was found last time; each lookup that finds nothing logs the game's
  // warning.
  bool UpdateCache(GameObject* target) {
    if (!target) return false;
    if (target->id() == cachedGameObject_ && cachedComponent_.get()) return true;
    cachedGameObject_ = target->id();
    C* found = target->template GetComponent<C>();
    cachedComponent_ = found;
    if (!found) {
      engine().log.warning("Missing component: " + C::Type().name + " on: " + target->name);
      return false;
    }
    return true;
  }

  // The component found by the last successful UpdateCache.
  C* cachedComponent() const { return cachedComponent_.get(); }

 private:
  Id cachedGameObject_;
  Ref<C> cachedComponent_;
};

}  // namespace kestrane
