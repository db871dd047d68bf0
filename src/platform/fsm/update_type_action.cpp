#include "platform/fsm/update_type_action.h"

#include "platform/fsm/fsm.h"

namespace kestrane {

// The base's fields come before those of the action built on it.
KESTRANE_DESCRIBE(UpdateTypeAction, Action) {
  return b.doc("Base of actions whose work runs in the hook updateType chooses: every frame, after the frame or every physics step.").base(FsmStateAction::Type())
      .field("everyFrame", &UpdateTypeAction::everyFrame)
      .field("updateType", &UpdateTypeAction::updateType)
      .build();
}

void UpdateTypeAction::OnPreprocess() {
  if (updateType == UpdateType::OnFixedUpdate) fsm().handleFixedUpdate();
  else if (updateType == UpdateType::OnLateUpdate) fsm().handleLateUpdate();
}

}  // namespace kestrane
