/*
 * Keeps a crystal that can be lit once and then shimmers for the rest of its life. Light() is the
 * single way in, whether called from outside or by a ball's collision when ballLights is on, so
 * both score alike. Lighting sets a flag that Update waits for, and the two share the captured
 * sprites they tint.
 */
#include "game/arcade/crystal.h"

#include <cmath>

#include "game/arcade/arcade_level.h"
#include "game/arcade/launcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/det_math.h"

namespace kestrane {

KESTRANE_DESCRIBE(Crystal, Component) {
  return b.doc("A crystal that the beam (through Light) or, with ballLights, the ball lights for good.")
      .base(Component::Type())
      .field("points", &Crystal::points, "Points scored when the crystal lights.")
      .field("ballLights", &Crystal::ballLights, "On: the ball hitting the crystal lights it too (otherwise only Light does, from the beam).")
      .field("litSprite", &Crystal::litSprite, "Once lit, the sprite of its object's and children's renderers (those showing glow keep theirs); none: unchanged.")
      .field("litColor", &Crystal::litColor, "The colour its sprites turn when lit (each keeps its alpha); lit, they pulse gently towards it.")
      .field("sound", &Crystal::sound, "Plays when the crystal lights.")
      .field("lit", &Crystal::lit, kFieldReadOnly, "Working state: the crystal is lit, for good.")
      .method("Light", &Crystal::Light, "Lights the crystal for good, while the round is on: litSprite, litColor, its sound, its points, one goal step.")
      .build();
}

void Crystal::Awake() {
  arcade::loadClip(sound);
  flash_.capture(gameObject());
}

void Crystal::Update() {
  if (!lit) return;
  // Lit crystals shimmer: a slow pulse between their lit colour and white.
  glow_ += Time::deltaTime() * 4;
  // The amount swings between 0.6 and 1.0, so the crystal never falls back to its captured
  // colours. One pulse takes about 1.6 s, from 2 pi divided by 4.
  flash_.apply(litColor, 0.8f + 0.2f * detmath::sin(glow_));
}

void Crystal::OnCollisionEnter2D(const Collision2D& c) {
  if (ballLights && c.gameObject && c.gameObject->GetComponentInParent<Launcher>()) Light();
}

void Crystal::Light() {
  ArcadeLevel* level = ArcadeLevel::current();
  // Repeated calls, such as from a beam resting on the crystal, end here, so points and goal step
  // count once. A call outside play is refused without setting lit, so a later one can still
  // succeed.
  if (lit || (level && !level->playing())) return;
  lit = true;
  if (!litSprite.isNone()) flash_.setSprite(litSprite.name);
  flash_.apply(litColor, 1);
  // Without a level the crystal still changes its look, but makes no sound and scores nothing.
  if (level) {
    arcade::playSound(level->gameObject(), sound, 0.9f);
    level->AddScore(points);
    level->GoalStep();
    level->popup(transform().position(), "+" + std::to_string(points), litColor);
  }
}

}  // namespace kestrane
