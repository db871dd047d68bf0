#include "game/actions/swap_sprite_random.h"

#include "game/actions/weighted_choice.h"

namespace kestrane {

KESTRANE_DESCRIBE(SwapSpriteRandom, Action) {
  return b.doc("Shows a sprite picked by weight on an object's sprite renderer, optionally never twice in a row, optionally put back on exit.").runs("Once on enter, then it finishes; on exit with resetOnExit it puts the previous sprite back. Writes the sprite of the object's SpriteRenderer.")
      .base(FsmStateAction::Type())
      .field("gameObject", &SwapSpriteRandom::gameObject, "The object whose SpriteRenderer shows the sprite (default: the own object).")
      .field("sprites", &SwapSpriteRandom::sprites, "The sprites to pick from (sprites/<name>.png), paired with weights.")
      .field("weights", &SwapSpriteRandom::weights, "The chance of each sprite, relative to the others.")
      .field("resetOnExit", &SwapSpriteRandom::resetOnExit, "On: leaving the state puts the sprite shown before the swap back.")
      .field("Repeat", &SwapSpriteRandom::Repeat, "On: the same sprite may come up twice in a row; off: it never does while another can.")
      .custom(pairedWeights("sprites", &SwapSpriteRandom::sprites, &SwapSpriteRandom::weights))
      .build();
}

void SwapSpriteRandom::Reset() {
  gameObject = {};
  sprites.assign(3, SpriteRef{});
  weights.assign(3, FsmFloat(1.0f));
  resetOnExit = false;
  Repeat = false;
}

void SwapSpriteRandom::OnEnter() {
  GameObject* o = resolve(gameObject);
  if (!o) return;
  SpriteRenderer* r = o->GetComponent<SpriteRenderer>();
  renderer_ = r;
  if (!r) {
    LogError("SwapSingleSprite: Missing SpriteRenderer!");
    return;
  }
  _orig = r->sprite;
  swap(*r);
  Finish();
}

void SwapSpriteRandom::swap(SpriteRenderer& r) {
  if (sprites.empty()) return;
  const int pick = Repeat.value() ? pickByWeight(weights, scratch_) : drawWithoutRepeat();
  if (pick >= 0 && static_cast<size_t>(pick) < sprites.size()) r.sprite = sprites[static_cast<size_t>(pick)];
}

// Draws until the pick differs from the last one. When nothing but the last one can come up
// (one entry with a weight above 0 that was also the last pick, or no weight above 0 at all),
// one draw is made and used, so that the draw always ends.
int SwapSpriteRandom::drawWithoutRepeat() {
  bool another = false;
  for (size_t i = 0; i < weights.size(); ++i)
    if (static_cast<int>(i) != lastIndex_ && weights[i].value() > 0) another = true;
  int pick = pickByWeight(weights, scratch_);
  while (another && pick == lastIndex_) pick = pickByWeight(weights, scratch_);
  lastIndex_ = pick;
  return pick;
}

void SwapSpriteRandom::OnExit() {
  if (!resetOnExit.value()) return;
  if (SpriteRenderer* r = renderer_.get()) r->sprite = _orig;
}

}  // namespace kestrane
