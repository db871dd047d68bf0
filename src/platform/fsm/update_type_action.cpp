/*
 * Describes the two settings content can give these actions, and asks the machine for the pass
 * that the chosen hook depends on.
 */
#include "platform/fsm/update_type_action.h"

#include "platform/fsm/fsm.h"

namespace kestrane {

// The base's fields come before those of the action built on it.
KESTRANE_DESCRIBE(UpdateTypeAction, Action) {
  return b.doc("Base of actions whose work runs in the hook updateType chooses: every frame, after the frame or every physics step.").base(FsmStateAction::Type())
      .field("everyFrame", &UpdateTypeAction::everyFrame, "On: the work repeats in its hook every frame or step; off: it runs once, in the first hook after entering, and the action finishes.")
      .field("updateType", &UpdateTypeAction::updateType, "The hook the work runs in: OnUpdate (every frame), OnLateUpdate (after the frame) or OnFixedUpdate (every physics step).")
      .build();
}

// OnUpdate needs no request here. The choice is read when this runs, so a later switch of
// updateType to another hook does not by itself ask for that hook's pass.
void UpdateTypeAction::OnPreprocess() {
  if (updateType == UpdateType::OnFixedUpdate) fsm().handleFixedUpdate();
  else if (updateType == UpdateType::OnLateUpdate) fsm().handleLateUpdate();
}

}  // namespace kestrane
