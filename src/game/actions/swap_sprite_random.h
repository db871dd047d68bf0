#pragma once
// Shows a sprite picked by weight on an object's sprite renderer, never the same one twice in a
// row unless `Repeat` allows it, and optionally puts the previous sprite back on leaving.
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/references.h"
#include "platform/fsm/action.h"
#include "platform/render/sprite_renderer.h"

namespace kestrane {

class SwapSpriteRandom : public FsmStateAction {
  KESTRANE_TYPE(SwapSpriteRandom)
 public:
  FsmOwnerDefault gameObject;
  std::vector<SpriteRef> sprites;
  std::vector<FsmFloat> weights;
  FsmBool resetOnExit;
  FsmBool Repeat;

  SwapSpriteRandom() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

  int lastIndex() const { return lastIndex_; }

 private:
  void swap(SpriteRenderer& r);
  int drawWithoutRepeat();

  Ref<SpriteRenderer> renderer_;
  SpriteRef _orig;
  int lastIndex_ = -1;  // kept across entries; the reset leaves it
  std::vector<float> scratch_;
};

}  // namespace kestrane
