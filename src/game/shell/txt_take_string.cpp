/*
 * Bridges a state machine to the language table: on entry it finds the component, has it look the
 * key up and copies the result into a variable. Both paths call Finish, so a missing component
 * does not hold the state up.
 */
#include "game/shell/txt_take_string.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace kestrane {

KESTRANE_DESCRIBE(TxtTakeString, Action) {
  return b.doc("Looks a key up through the GameMultiLang of scriptOwner and stores the text (or \"error\") in Text.").runs("Once on enter, then it finishes. Writes Text (left alone when scriptOwner has no GameMultiLang).").base(FsmStateAction::Type())
      .field("scriptOwner", &TxtTakeString::scriptOwner, "The object that carries the GameMultiLang (default: the own object).")
      .field("key", &TxtTakeString::key, "The key looked up.")
      .field("Text", &TxtTakeString::Text, kFieldWritten, "Receives the text, or \"error\" when the key is missing.")
      .field("gameMultiLang", &TxtTakeString::gameMultiLang, kFieldReadOnly, "Working state: the GameMultiLang found on the last entry.")
      .build();
}

void TxtTakeString::OnEnter() {
  GameObject* owner = resolve(scriptOwner);
  GameMultiLang* lang = owner ? owner->GetComponent<GameMultiLang>() : nullptr;
  // Stored even when null, so a failed entry does not leave the component of an earlier one on
  // show.
  gameMultiLang = Ref<GameMultiLang>(lang);
  if (!lang) {
    // The game expects the component there; without it the text stays as it was.
    if (owner) engine().log.warning("Missing component: GameMultiLang on: " + owner->name);
    Finish();
    return;
  }
  // TakeString returns nothing and leaves its text in stringKeyResult, which the next lookup on
  // the same component overwrites, so it is copied at once.
  lang->TakeString(key.value());
  Text.setValue(lang->stringKeyResult);
  Finish();
}

}  // namespace kestrane
