/*
 * On entry the action resolves the owner, finds its GameMultiLang, has it look up the key and
 * copies the result into Text. Each path ends in Finish, so a failed lookup of the component does
 * not hold up the state.
 */
#include "game/shell/txt_take_string.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace kestrane {

KESTRANE_DESCRIBE(TxtTakeString, Action) {
  return b.doc("Looks a key up through the GameMultiLang of scriptOwner and stores the text (or \"error\") in Text.").base(FsmStateAction::Type())
      .field("scriptOwner", &TxtTakeString::scriptOwner)
      .field("key", &TxtTakeString::key)
      .field("Text", &TxtTakeString::Text)
      .field("gameMultiLang", &TxtTakeString::gameMultiLang, kFieldReadOnly)
      .build();
}

void TxtTakeString::OnEnter() {
  GameObject* owner = resolve(scriptOwner);
  GameMultiLang* lang = owner ? owner->GetComponent<GameMultiLang>() : nullptr;
  // Stored before the null check, so a failed entry also clears the component found earlier.
  gameMultiLang = Ref<GameMultiLang>(lang);
  if (!lang) {
    // The game expects the component there; without it the text stays as it was.
    if (owner) engine().log.warning("Missing component: GameMultiLang on: " + owner->name);
    Finish();
    return;
  }
  lang->TakeString(key.value());
  Text.setValue(lang->stringKeyResult);
  Finish();
}

}  // namespace kestrane
