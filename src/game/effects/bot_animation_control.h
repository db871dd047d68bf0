#pragma once
// Opens and closes an animated object through the animator's "Open" and "Close" triggers.
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/references.h"

namespace kestrane {

class BotAnimationControl : public Component {
  KESTRANE_TYPE(BotAnimationControl)
 public:
  BotAnimationControl() { setHooks(0); }  // its every-frame hook has nothing to do
  Ref<Animator> anim;

  void Start() override;
  // Both triggers are cleared before one is set, so the animator acts on the latest call only.
  void Open();
  void Close();

 private:
  Animator* animator();
  bool warned_ = false;
};

}  // namespace kestrane
