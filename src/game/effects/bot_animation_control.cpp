/*
 * Turns Open and Close calls into animator triggers. Start looks up an animator on the component's
 * own object when the content set none, and each call then goes through animator(). While that
 * finds nothing, the calls do nothing.
 */
#include "game/effects/bot_animation_control.h"

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(BotAnimationControl, Component) {
  return b.doc("Opens and closes an animated object through the \"Open\" and \"Close\" triggers of its animator.").base(Component::Type())
      .field("anim", &BotAnimationControl::anim, "The Animator to drive (none: the one on this object, found at Start).")
      .method("Open", &BotAnimationControl::Open, "Clears both triggers, then sets the animator's \"Open\" trigger.")
      .method("Close", &BotAnimationControl::Close, "Clears both triggers, then sets the animator's \"Close\" trigger.")
      .build();
}

void BotAnimationControl::Start() {
  if (!anim.isSet()) anim = Ref<Animator>(gameObject().GetComponent<Animator>());
}

Animator* BotAnimationControl::animator() {
  Animator* a = anim.get();
  // warned_ limits this to one log line however often Open or Close is called. The reference is
  // read afresh each time, so an animator assigned later still works.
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
