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
      .field("points", &Crystal::points)
      .field("ballLights", &Crystal::ballLights)
      .field("litSprite", &Crystal::litSprite)
      .field("litColor", &Crystal::litColor)
      .field("sound", &Crystal::sound)
      .field("lit", &Crystal::lit)
      .method("Light", &Crystal::Light)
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
  flash_.apply(litColor, 0.8f + 0.2f * detmath::sin(glow_));
}

void Crystal::OnCollisionEnter2D(const Collision2D& c) {
  if (ballLights && c.gameObject && c.gameObject->GetComponentInParent<Launcher>()) Light();
}

void Crystal::Light() {
  ArcadeLevel* level = ArcadeLevel::current();
  if (lit || (level && !level->playing())) return;
  lit = true;
  if (!litSprite.isNone()) flash_.setSprite(litSprite.name);
  flash_.apply(litColor, 1);
  if (level) {
    arcade::playSound(level->gameObject(), sound, 0.9f);
    level->AddScore(points);
    level->GoalStep();
    level->popup(transform().position(), "+" + std::to_string(points), litColor);
  }
}

}  // namespace kestrane
