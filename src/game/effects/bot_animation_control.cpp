/*
 * Turns requests to open or close into animator triggers; both go through one lookup, which
 * tolerates a missing animator.
 */
#include "game/effects/bot_animation_control.h"

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(BotAnimationControl, Component) {
  return b.doc("Opens and closes an animated object through the \"Open\" and \"Close\" triggers of its animator.").base(Component::Type())
      .field("anim", &BotAnimationControl::anim)
      .method("Open", &BotAnimationControl::Open)
      .method("Close", &BotAnimationControl::Close)
      .build();
}

void BotAnimationControl::Start() {
  // An animator assigned beforehand wins; only an unset reference falls back to the one on this
  // object.
  if (!anim.isSet()) anim = Ref<Animator>(gameObject().GetComponent<Animator>());
}

Animator* BotAnimationControl::animator() {
  Animator* a = anim.get();
  // The warning is given once per component, but the reference is read again on each call, so an
  // animator assigned later still gets its triggers.
  if (!a && !warned_) engine().log.warning("Missing component: Animator on: " + gameObject().name);
  if (!a) warned_ = true;
  return a;
}

void BotAnimationControl::Open() {
  if (Animator* a = animator()) {
    a->ResetTrigger("Close");
    a->ResetTrigger("Open");
    a->SetTrigger("Open");
  }
}

void BotAnimationControl::Close() {
  if (Animator* a = animator()) {
    a->ResetTrigger("Open");
    a->ResetTrigger("Close");
    a->SetTrigger("Close");
  }
}

}  // namespace kestrane
