/*
 * Makes a gem that pulses in size until a ball enters its trigger, then scores once and switches
 * its object off. The trigger only checks that the visitor belongs to a Launcher and leaves the
 * rest to Collect(), which can also be called directly under the same rules.
 */
#include "game/arcade/gem.h"

#include <cmath>

#include "game/arcade/arcade_level.h"
#include "game/arcade/arcade_ui.h"
#include "game/arcade/launcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/physics2d/collider2d.h"
#include "platform/engine/det_math.h"

namespace kestrane {

KESTRANE_DESCRIBE(Gem, Component) {
  return b.doc("A gem the ball collects through its trigger collider: points, a sound, one step of a Gems goal.")
      .base(Component::Type())
      .field("points", &Gem::points, "Points scored when the gem is collected.")
      .field("sound", &Gem::sound, "Plays when the gem is collected.")
      .field("collected", &Gem::collected, kFieldReadOnly, "Working state: the gem has been collected (its object is switched off).")
      .method("Collect", &Gem::Collect, "Collects the gem once, while the round is on: its sound, its points, one goal step; then its object is switched off.")
      .build();
}

void Gem::Awake() {
  arcade::loadClip(sound);
  const Vector3 p = transform().position();
  // Derived from the position, so the offset is the same in each run: a gem at (1, 0) starts at
  // phase 1.7, one at (0, 1) at 0.9.
  phase_ = p.x * 1.7f + p.y * 0.9f;  // gems bob out of step with each other
}

void Gem::Update() {
  phase_ += Time::deltaTime() * 3;
  const float s = 1 + 0.08f * detmath::sin(phase_);
  // Scales only the children, between 0.92 and 1.08, so the gem's own transform and a collider on
  // it keep their size. This replaces the direct children's own scale each frame; a lasting size
  // belongs on the gem itself.
  for (GameObject* c : gameObject().children()) c->transform().setLocalScale({s, s, 1});
}

void Gem::OnTriggerEnter2D(Collider2D* other) {
  if (other && other->gameObject().GetComponentInParent<Launcher>()) Collect();
}

void Gem::Collect() {
  ArcadeLevel* level = ArcadeLevel::current();
  // The flag is set before anything is scored, so a second ball or a repeated call adds nothing.
  // Outside play the gem stays and can be collected later.
  if (collected || (level && !level->playing())) return;
  collected = true;
  if (level) {
    // Uses the level's object as host because the gem's own is switched off at the end of this
    // call.
    arcade::playSound(level->gameObject(), sound, 0.8f);
    level->AddScore(points);
    level->GoalStep();
    level->popup(transform().position(), "+" + std::to_string(points), arcade::kGold);
  }
  gameObject().SetActive(false);
}

}  // namespace kestrane
