/*
 * Turns a drag of the pointer into a shot and shows the player when and where the ball will go.
 * Update is a small state machine: a press while the ball is ready starts aiming, holding redraws
 * the dots, and letting go fires or cancels. Readiness needs both a ball at rest and the level's
 * consent, and it is checked again in each frame of the drag. The preview and the shot use the
 * same velocity calculation, so the dots show what will be fired. Collisions are handled apart
 * from this and only make sound.
 */
#include "game/arcade/launcher.h"

#include <algorithm>
#include <cmath>

#include "game/arcade/arcade_level.h"
#include "game/arcade/arcade_ui.h"
#include "game/arcade/boss.h"
#include "game/arcade/bumper.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/engine/det_math.h"

namespace kestrane {

KESTRANE_DESCRIBE(Launcher, Component) {
  return b.doc("Drag back from anywhere and let go: the ball flies the other way. Sounds the ball's hits.")
      .base(Component::Type())
      .field("power", &Launcher::power, "Shot speed (units per second) for each screen pixel of pull.")
      .field("maxSpeed", &Launcher::maxSpeed, "The fastest shot, however long the pull (units per second).")
      .field("minPull", &Launcher::minPull, "Screen pixels: a shorter pull shoots nothing.")
      .field("restSpeed", &Launcher::restSpeed, "At or below this speed the ball counts as at rest: it is stopped and may be shot again.")
      .field("shotSound", &Launcher::shotSound, "Plays with each shot.")
      .field("hitSounds", &Launcher::hitSounds, "One of them, at random, sounds each hit on a collider that is no Bumper or Boss, louder for a harder hit (empty: silent).")
      .field("aimColor", &Launcher::aimColor, "The colour of the aim dots at a short pull; they turn orange towards full power and fade along the way.")
      .field("aiming", &Launcher::aiming, kFieldReadOnly, "Working state: a press is being dragged to aim.")
      .field("shots", &Launcher::shots, kFieldReadOnly, "Working state: shots fired from this ball.")
      .build();
}

namespace {
// Awake creates exactly this many dots and showAim() indexes them by it, so Awake has to run
// first.
constexpr int kDots = 9;
}

void Launcher::Awake() {
  body_ = gameObject().GetComponent<Rigidbody2D>();
  arcade::loadClip(shotSound);
  for (const AudioClipRef& c : hitSounds) arcade::loadClip(c);
  GameObject* aim = engine().createObject("Aim", &gameObject());
  for (int i = 0; i < kDots; ++i) {
    GameObject* d = engine().createObject("Dot", aim);
    auto* r = d->AddComponent<SpriteRenderer>();
    r->sprite.name = "circle";
    // Dots sort at 20 and the ring at -1, so the aim shows over sprites of order 0 and the ring
    // behind them.
    r->sortingOrder = 20;
    dots_.push_back(r);
    d->SetActive(false);
  }
  GameObject* ring = engine().createObject("Ready", &gameObject());
  ring_ = ring->AddComponent<SpriteRenderer>();
  ring_->sprite.name = "glow";
  ring_->sortingOrder = -1;
  ring_->color = {1, 0.95, 0.8f, 0.9f};
}

bool Launcher::atRest() const {
  if (!body_) return true;
  const Vector2 v = body_->velocity;
  return v.magnitude() <= restSpeed;
}

// A zero result means no shot, and both showAim() and Update rely on it. Pressing at (400, 300)
// and dragging to (300, 300) pulls 100 pixels, and the ball flies right; with power 0.05 that is 5
// units a second, unless maxSpeed is lower.
Vector2 Launcher::shotVelocity(Vector2 from, Vector2 to) const {
  const Vector2 pull = from - to;  // pulled back: the shot goes the other way
  const float len = pull.magnitude();
  if (len < minPull) return {0, 0};
  return pull.normalized() * std::min(len * power, maxSpeed);
}

void Launcher::showAim(Vector2 velocity) {
  const float speed = velocity.magnitude();
  const Vector2 dir = speed > 0 ? velocity.normalized() : Vector2{0, 0};
  // At speed 10 the reach is 3.4 units: the first of the nine dots sits at about 0.38 and the last
  // at 3.4. It is a hint of strength, not a computed path.
  const float reach = 0.6f + speed * 0.28f;  // world units the dots cover
  const Vector3 at = transform().position();
  const float strong = std::clamp(speed / std::max(maxSpeed, 0.01f), 0.0f, 1.0f);
  for (int i = 0; i < kDots; ++i) {
    SpriteRenderer* r = dots_[static_cast<size_t>(i)];
    const float t = static_cast<float>(i + 1) / kDots;
    // A pull too short to shoot hides the dots although aiming goes on, so the player sees that
    // letting go now fires nothing.
    r->gameObject().SetActive(speed > 0);
    r->gameObject().transform().setPosition({at.x + dir.x * reach * t, at.y + dir.y * reach * t, at.z});
    const float size = 0.2f * (1 - 0.6f * t);
    r->gameObject().transform().setLocalScale({size, size, 1});
    // From white to hot orange as the pull nears full power.
    r->color = {aimColor.r, aimColor.g * (1 - 0.45f * strong), aimColor.b * (1 - 0.8f * strong), aimColor.a * (1 - 0.5f * t)};
  }
}

void Launcher::hideAim() {
  for (SpriteRenderer* r : dots_) r->gameObject().SetActive(false);
}

void Launcher::Update() {
  ArcadeLevel* level = ArcadeLevel::current();
  // Ends the last slow creep, so a ball that counts as ready does not drift while the player aims.
  if (body_ && atRest() && Vector2(body_->velocity).magnitude() > 0) body_->velocity = Vector2{0, 0};
  const bool ready = atRest() && (!level || level->canShoot());
  // Uses unscaled time, so the ring's pulse does not depend on the game's time scale.
  ringPhase_ += engine().time.unscaledDeltaTime * 4;
  if (ring_) {
    ring_->gameObject().SetActive(ready);
    const float s = 1.5f + 0.15f * detmath::sin(ringPhase_);
    ring_->gameObject().transform().setLocalScale({s, s, 1});
  }
  const Vector2 pointer = engine().input.pointer();
  if (!aiming) {
    if (ready && Input::GetMouseButtonDown(0)) {
      aiming = true;
      pressAt_ = pointer;
    }
    return;
  }
  // The drag is dropped without a shot. Holding the button on does not resume it, since aiming
  // starts only on a new press.
  if (!ready) {  // the round ended or paused while aiming
    aiming = false;
    hideAim();
    return;
  }
  const Vector2 v = shotVelocity(pressAt_, pointer);
  if (Input::GetMouseButton(0)) {
    showAim(v);
    return;
  }
  aiming = false;
  hideAim();
  // A cancelled pull leaves before the counter and the level are touched, so it costs no shot.
  if (v.magnitude() <= 0) return;
  if (body_) body_->velocity = v;
  ++shots;
  arcade::playSound(gameObject(), shotSound, 0.8f);
  // Told last, when the ball already has its velocity and the shot is counted.
  if (level) level->shotFired();
}

void Launcher::OnCollisionEnter2D(const Collision2D& c) {
  GameObject* other = c.gameObject;
  // Bumpers and bosses play their own hit sounds, so the ball stays quiet on them.
  if (!other || other->GetComponent<Bumper>() || other->GetComponentInParent<Boss>()) return;
  if (hitSounds.empty()) return;
  const float now = Time::time();
  if (now - lastHit_ < 0.06f) return;  // one knock for a scrape, not one per contact point
  lastHit_ = now;
  // An impact at 5 units a second plays at half volume; below 1.5 it stays at 0.15, and from 10 up
  // it is full.
  const float loud = std::clamp(c.relativeVelocity.magnitude() / 10, 0.15f, 1.0f);
  const size_t pick = static_cast<size_t>(engine().random.Range(0, static_cast<int>(hitSounds.size())));
  arcade::playSound(gameObject(), hitSounds[std::min(pick, hitSounds.size() - 1)], loud);
}

}  // namespace kestrane
