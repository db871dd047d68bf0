/*
 * Answers each hit from a ball during play with a kick, a sound, a flash, points and optional
 * extras. The collision handler does the instant part and leaves two amounts behind, the flash
 * time and the degrees still to turn, which Update works off over the following frames. Awake must
 * have captured the sprites and the resting scale first, because both the flash and the swell are
 * computed from them.
 */
#include "game/arcade/bumper.h"

#include <algorithm>
#include <cmath>

#include "game/arcade/arcade_level.h"
#include "game/arcade/launcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(Bumper, Component) {
  return b.doc("Kicks the ball away, scores, sounds, flashes and swells; may break, swap sprites or turn another object.")
      .base(Component::Type())
      .field("kick", &Bumper::kick, "Above 0: the ball leaves a hit straight away from the bumper's centre at this speed at least (its own when faster).")
      .field("points", &Bumper::points, "Points scored by each hit.")
      .field("sounds", &Bumper::sounds, "One of them, at random, plays on each hit (empty: silent).")
      .field("flashColor", &Bumper::flashColor, "The colour its sprites flash towards on a hit, fading back over a quarter second (each keeps its alpha).")
      .field("shake", &Bumper::shake, "Degrees the main camera's CameraShake tilts by on each hit, for 0.2 s; 0: no shake.")
      .field("sprites", &Bumper::sprites, "Not empty: each hit shows one of them, at random, on its object's and children's renderers (those showing glow keep theirs).")
      .field("hitsToBreak", &Bumper::hitsToBreak, "Above 0: the hit that makes this many scores breakPoints more and switches the bumper off; 0: it never breaks.")
      .field("breakPoints", &Bumper::breakPoints, "Points the breaking hit scores on top of points.")
      .field("turnTarget", &Bumper::turnTarget, "An object each hit turns about z by turnDegrees, at 90 degrees a second (a switch that aims a beam); none: nothing turns.")
      .field("turnDegrees", &Bumper::turnDegrees, "Degrees each hit turns turnTarget by (negative: the other way).")
      .field("hits", &Bumper::hits, kFieldReadOnly, "Working state: the ball's hits so far.")
      .build();
}

namespace {
constexpr float kFlash = 0.25f;
}

void Bumper::Awake() {
  for (const AudioClipRef& c : sounds) arcade::loadClip(c);
  flash_.capture(gameObject());
  scale_ = transform().localScale();
}

void Bumper::Update() {
  const float dt = Time::deltaTime();
  if (flashLeft_ > 0) {
    // Clamping to 0 makes the last frame run with t = 0, which puts back exactly the captured
    // colours and scale. Halfway, with 0.125 s left, t is 0.5 and the swell 1.125.
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    const float t = flashLeft_ / kFlash;
    flash_.apply(flashColor, t);
    const float swell = 1 + 0.25f * t;
    transform().setLocalScale({scale_.x * swell, scale_.y * swell, scale_.z});
  }
  if (turnLeft_ != 0) {
    GameObject* target = turnTarget.get();
    // Clamping on both sides lets negative turns work too. At 0.02 s a frame the step is at most
    // 1.8 degrees, so a 15 degree turn takes about a sixth of a second.
    const float step = std::clamp(turnLeft_, -90 * dt, 90 * dt);  // 90 degrees a second
    if (target) {
      const Vector3 e = target->transform().localRotation().eulerAngles();
      target->transform().setLocalEulerAngles({e.x, e.y, e.z + step});
    }
    // Counted down even when the target is gone, so no leftover turn stays pending.
    turnLeft_ -= step;
    // Drops the tiny remainder that float subtraction can leave.
    if (std::abs(turnLeft_) < 1e-3f) turnLeft_ = 0;
  }
}

void Bumper::OnCollisionEnter2D(const Collision2D& c) {
  if (!c.gameObject || !c.gameObject->GetComponentInParent<Launcher>()) return;
  ArcadeLevel* level = ArcadeLevel::current();
  if (level && !level->playing()) return;
  ++hits;
  if (Rigidbody2D* ball = c.rigidbody) {
    const Vector3 me = transform().position();
    const Vector2 away = ball->position() - Vector2{me.x, me.y};
    const Vector2 v = ball->velocity;
    // Direction comes from the two centres, not from the contact's surface. With kick 7, a ball at
    // 4 leaves at 7 and a ball at 10 keeps its 10. At kick 0 the velocity is left as the physics
    // made it.
    if (away.magnitude() > 1e-4f && kick > 0) ball->velocity = away.normalized() * std::max(v.magnitude(), kick);
  }
  if (!sounds.empty()) {
    const size_t pick = static_cast<size_t>(engine().random.Range(0, static_cast<int>(sounds.size())));
    // The min keeps the index valid even if the random pick were to equal the size.
    arcade::playSound(level ? level->gameObject() : gameObject(), sounds[std::min(pick, sounds.size() - 1)], 0.9f);
  }
  if (!sprites.empty()) {
    const size_t pick = static_cast<size_t>(engine().random.Range(0, static_cast<int>(sprites.size())));
    flash_.setSprite(sprites[std::min(pick, sprites.size() - 1)].name);
  }
  // Restarts the flash instead of adding to it, so quick hits never swell the bumper past 1.25
  // times its scale.
  flashLeft_ = kFlash;
  if (shake > 0) arcade::shakeCamera(shake, 0.2f);
  // Adds to what is still pending, so two quick hits of 15 degrees turn the target by 30 in all.
  if (turnTarget.get()) turnLeft_ += turnDegrees;
  int scored = points;
  // With hitsToBreak 3, points 10 and breakPoints 50, the hits score 10, 10 and 60.
  const bool breaks = hitsToBreak > 0 && hits >= hitsToBreak;
  if (breaks) scored += breakPoints;
  if (level && scored > 0) {
    level->AddScore(scored);
    level->popup(transform().position(), "+" + std::to_string(scored), arcade::kInk);
  }
  // Comes last, after the position has been used for the popup; with a level, the sound plays on
  // the level's object and not on the one switched off here.
  if (breaks) gameObject().SetActive(false);
}

}  // namespace kestrane
