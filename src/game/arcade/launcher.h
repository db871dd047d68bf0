#pragma once
// The player's one control, on the ball: press anywhere on the play field, drag back and let
// go, and the ball flies the other way, faster the longer the pull. Dots show the aim while the
// pointer is held; a ring around the ball says it is ready. A shot can start only while the
// ball is at rest and its level allows one (a shot left, the round going on). Presses that the
// user interface takes (the pause button, panels) never aim.
//
// The ball sounds its hits: one of `hitSounds` (chosen at random) at a loudness that follows
// the speed of the hit, for every collider that has no sound of its own (bumpers, bosses).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class Rigidbody2D;
class SpriteRenderer;

class Launcher : public Component, public ContactListener2D {
  KESTRANE_TYPE(Launcher)
 public:
  Launcher() {
    setHooks(kUpdate);
    setHeard(kCollisionEnter);
  }

  float power = 0.045f;    // speed (units per second) for each pixel of pull
  float maxSpeed = 13;     // the speed of a full pull
  float minPull = 16;      // pixels: a shorter pull is no shot
  float restSpeed = 0.3f;  // below this the ball stops and may be shot again
  AudioClipRef shotSound;
  std::vector<AudioClipRef> hitSounds;
  Color aimColor{1, 1, 1, 0.9f};

  // Working state, shown in the dump.
  bool aiming = false;
  int shots = 0;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& c) override;

  bool atRest() const;
  // The pull in screen pixels that a press at `from` dragged to `to` makes: the shot's velocity.
  Vector2 shotVelocity(Vector2 from, Vector2 to) const;

 private:
  void showAim(Vector2 velocity);
  void hideAim();
  Rigidbody2D* body_ = nullptr;
  std::vector<SpriteRenderer*> dots_;
  SpriteRenderer* ring_ = nullptr;
  Vector2 pressAt_;
  float ringPhase_ = 0;
  float lastHit_ = -1;
};

}  // namespace kestrane
