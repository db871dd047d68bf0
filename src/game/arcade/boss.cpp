/*
 * Runs a boss as a set of timers that Update advances and collisions reset. Update handles the
 * fall first, then the patrol, the tint, the blast wave and last the attack clock, which leads to
 * blast() after a warning glow. A hit from an object with a Launcher scores, cancels a glowing
 * attack and, once enough have landed, starts the fall. A negative wave or fall age means that
 * animation is not running. Without a current level the boss still moves and fights at pace 1, but
 * nothing is scored.
 */
#include "game/arcade/boss.h"

#include <algorithm>
#include <cmath>

#include "game/arcade/arcade_level.h"
#include "game/arcade/launcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/engine/det_math.h"

namespace kestrane {

// hitsTaken and down belong to the collision handler. Setting down alone would leave downAge_ at
// -1, and Update would then return at once without shrinking the boss or switching it off.
KESTRANE_DESCRIBE(Boss, Component) {
  return b.doc("Takes hits from the ball, patrols, and fights back with a blast that throws the ball and costs a shot.")
      .base(Component::Type())
      .field("health", &Boss::health, "Hits from the ball that bring it down; a Boss goal needs the health of every boss.")
      .field("points", &Boss::points, "Points scored by each hit.")
      .field("from", &Boss::from, "One end of its patrol, an offset from where it starts.")
      .field("to", &Boss::to, "The other end of its patrol (where it heads first), an offset from where it starts.")
      .field("speed", &Boss::speed, "Patrol speed in units a second, times the level's pace.")
      .field("attackEvery", &Boss::attackEvery, "Seconds, divided by the level's pace, before each attack: a red glow of 0.7 s, then a blast (a hit stops it); 0: it never attacks.")
      .field("attackRadius", &Boss::attackRadius, "A blast reaches balls within this distance of its centre: each is thrown away and costs a shot.")
      .field("attackPush", &Boss::attackPush, "The speed a blast throws a ball away at.")
      .field("hitSound", &Boss::hitSound, "Plays on each hit but the last.")
      .field("attackSound", &Boss::attackSound, "Plays with each blast.")
      .field("downSound", &Boss::downSound, "Plays when the last hit brings it down.")
      .field("hitsTaken", &Boss::hitsTaken, kFieldReadOnly, "Working state: hits taken so far.")
      .field("down", &Boss::down, kFieldReadOnly, "Working state: it has been brought down (its colliders are off, it shrinks away).")
      .build();
}

namespace {
// Seconds from the start of the glow to the blast. The level's pace does not shorten it, so the
// player gets the same warning at each difficulty.
constexpr float kWarn = 0.7f;
constexpr float kWave = 0.5f;
constexpr Color kWarnColor{1, 0.2f, 0.15f, 1};
}  // namespace

void Boss::Awake() {
  for (const AudioClipRef* c : {&hitSound, &attackSound, &downSound}) arcade::loadClip(*c);
  body_ = gameObject().GetComponent<Rigidbody2D>();
  start_ = transform().position();
  scale_ = transform().localScale();
  // Captured before the Blast child exists, so hit flashes and warning glows leave the wave's own
  // colour alone.
  flash_.capture(gameObject());
  GameObject* w = engine().createObject("Blast", &gameObject());
  wave_ = w->AddComponent<SpriteRenderer>();
  wave_->sprite.name = "glow";
  wave_->color = {1, 0.35f, 0.2f, 0.8f};
  wave_->sortingOrder = 8;
  w->SetActive(false);
}

void Boss::Update() {
  const float dt = Time::deltaTime();
  ArcadeLevel* level = ArcadeLevel::current();
  const float pace = level ? level->pace() : 1;

  if (down) {
    if (downAge_ < 0) return;
    downAge_ += dt;
    // The fall lasts 0.6 s: after 0.3 s, s is 0.5, so the boss is at half size and halfway to
    // white.
    const float s = std::max(0.0f, 1 - downAge_ / 0.6f);
    transform().setLocalScale({scale_.x * s, scale_.y * s, scale_.z});
    flash_.apply({1, 1, 1, 1}, 1 - s);
    if (s <= 0) {
      downAge_ = -1;
      gameObject().SetActive(false);
    }
    return;
  }
  const bool active = !level || level->playing();

  // Patrol: the body moves, so the ball meets a moving wall, not a teleporting one.
  const Vector3 target = start_ + Vector3{towardsTo_ ? to.x : from.x, towardsTo_ ? to.y : from.y, 0};
  const Vector3 here = transform().position();
  Vector3 d = target - here;
  d.z = 0;
  const float dist = d.magnitude();
  // Outside play the speed is 0 but the velocity is still written below, which stops a body that
  // was already moving.
  const float v = active ? speed * pace : 0;
  // Arrival is a distance under 0.05, since a moving body seldom lands exactly on its target. The
  // new direction takes effect in the next Update, because the target was already chosen above.
  if (dist < 0.05f) towardsTo_ = !towardsTo_;
  const Vector2 vel = dist > 1e-4f ? Vector2{d.x / dist * v, d.y / dist * v} : Vector2{0, 0};
  if (body_) body_->velocity = vel;
  else transform().setPosition(here + Vector3{vel.x * dt, vel.y * dt, 0});

  // Hit flash first, then the warning glow of an attack on its way.
  if (hitFlash_ > 0) {
    hitFlash_ = std::max(0.0f, hitFlash_ - dt);
    flash_.apply({1, 1, 1, 1}, hitFlash_ / 0.2f);
  } else if (warn_ > 0) {
    // Pulses at 30 radians a second, nearly five times a second, starting from half strength.
    flash_.apply(kWarnColor, 0.5f + 0.5f * detmath::sin((kWarn - warn_) * 30));
  } else {
    flash_.apply({1, 1, 1, 1}, 0);
  }

  if (waveAge_ >= 0) {
    waveAge_ += dt;
    const float t = waveAge_ / kWave;
    // The wave is a child, so dividing by the boss's own scale cancels it out. With radius 2.5 and
    // scale 2, halfway through gives a local 1.25, which is 2.5 in the world; at the end it is 5,
    // the blast's diameter.
    const float size = attackRadius * 2 * t / std::max(scale_.x, 0.01f);
    wave_->gameObject().transform().setLocalScale({size, size, 1});
    wave_->color.a = 0.8f * (1 - t);
    if (t >= 1) {
      waveAge_ = -1;
      wave_->gameObject().SetActive(false);
    }
  }

  // Placed after the wave, so a blast already sent out finishes fading when the round stops, while
  // the glow countdown and the attack clock wait.
  if (!active || attackEvery <= 0) return;
  if (warn_ > 0) {
    warn_ -= dt;
    if (warn_ <= 0) {
      warn_ = 0;
      blast();
    }
    return;
  }
  // The clock stands still during the glow because of the return above. With attackEvery 4 at pace
  // 1, the glow starts at 4 s, the blast comes at about 4.7 s and the next glow at about 8.7 s;
  // pace 2 halves only the 4 s waits.
  sinceAttack_ += dt * pace;
  if (sinceAttack_ >= attackEvery) {
    sinceAttack_ = 0;
    warn_ = kWarn;
    arcade::shakeCamera(0.15f, 0.3f);
  }
}

// Reach is measured between centres in the plane, without colliders. Each active ball within it is
// thrown and costs its own shot, so two balls in reach cost two.
void Boss::blast() {
  ArcadeLevel* level = ArcadeLevel::current();
  arcade::playSound(level ? level->gameObject() : gameObject(), attackSound, 1);
  arcade::shakeCamera(0.6f, 0.4f);
  waveAge_ = 0;
  wave_->gameObject().SetActive(true);
  const Vector3 me = transform().position();
  for (GameObject* o : engine().objects()) {
    Launcher* l = o->GetComponent<Launcher>();
    if (!l || !l->isActiveAndEnabled()) continue;
    Rigidbody2D* ball = o->GetComponent<Rigidbody2D>();
    if (!ball) continue;
    const Vector2 away = ball->position() - Vector2{me.x, me.y};
    if (away.magnitude() > attackRadius) continue;
    // A ball exactly on the centre has no direction to flee in, so it is sent straight down. The
    // old velocity is replaced, not added to.
    ball->velocity = (away.magnitude() > 1e-4f ? away.normalized() : Vector2{0, -1}) * attackPush;
    if (level) {
      level->LoseShot();
      level->popup(o->transform().position(), arcade::tr("shot_lost"), arcade::kRed);
    }
  }
}

void Boss::OnCollisionEnter2D(const Collision2D& c) {
  if (down || !c.gameObject || !c.gameObject->GetComponentInParent<Launcher>()) return;
  ArcadeLevel* level = ArcadeLevel::current();
  if (level && !level->playing()) return;
  const float now = Time::time();
  if (now - lastHit_ < 0.25f) return;  // one hit per blow, however many contact points
  lastHit_ = now;
  ++hitsTaken;
  hitFlash_ = 0.2f;
  // sinceAttack_ went back to 0 when the glow began, so an interrupted attack costs the boss a
  // full wait before the next. A hit before the glow does not delay it.
  warn_ = 0;  // a blow interrupts the attack it was winding up
  arcade::shakeCamera(0.35f, 0.25f);
  if (level) {
    // Each counted hit scores and steps the goal, the last one included: health 5 with 150 points
    // gives 750 points and five steps.
    level->AddScore(points);
    level->GoalStep();
    level->popup(transform().position(), "-1", arcade::kGold);
  }
  if (hitsTaken < health) {
    arcade::playSound(level ? level->gameObject() : gameObject(), hitSound, 1);
    return;
  }
  down = true;
  downAge_ = 0;
  // Update returns early once the boss is down and no longer writes the velocity, so the body has
  // to be stopped here.
  if (body_) body_->velocity = Vector2{0, 0};
  // Played on the level's object when there is one, since the boss's own is switched off 0.6 s
  // later.
  arcade::playSound(level ? level->gameObject() : gameObject(), downSound, 1);
  arcade::shakeCamera(1.2f, 0.8f);
  for (Collider2D* col : [&] {
         std::vector<Collider2D*> all;
         gameObject().GetComponents(all);
         return all;
       }())
    col->setEnabled(false);
}

}  // namespace kestrane
