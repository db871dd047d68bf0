#pragma once
// Looks one key up through the GameMultiLang on `scriptOwner` and stores the text in `Text`,
// once per entry of its state.
#include "game/shell/game_multi_lang.h"
#include "platform/engine/references.h"
#include "platform/fsm/action.h"

namespace kestrane {

class TxtTakeString : public FsmStateAction {
  KESTRANE_TYPE(TxtTakeString)
 public:
  FsmOwnerDefault scriptOwner;
  FsmString key;
  FsmString Text;

  TxtTakeString() { setPasses(0); }
  void OnEnter() override;

  // The component found on the last entry.
  Ref<GameMultiLang> gameMultiLang;
};

}  // namespace kestrane
