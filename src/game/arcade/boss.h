#pragma once
// A boss: it takes `health` hits from the ball (each scores `points`, flashes it, shakes the
// camera and plays `hitSound`), patrols between `from` and `to` (offsets from where it starts)
// at `speed`, and every `attackEvery` seconds fights back: it glows red for a moment, then sends
// out a blast that throws the ball away and costs a shot when the ball is within
// `attackRadius`. Speed and attack rate follow the level's pace (its difficulty). At 0 health
// it falls with `downSound` and a big shake. Its object has a Kinematic Rigidbody2D and a
// collider; the look is in its children.
#include "game/arcade/arcade_ui.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class Rigidbody2D;
class SpriteRenderer;

class Boss : public Component, public ContactListener2D {
  KESTRANE_TYPE(Boss)
 public:
  Boss() {
    setHooks(kUpdate);
    setHeard(kCollisionEnter);
  }
  int health = 5;
  int points = 150;
  Vector2 from{-1.5f, 0};
  Vector2 to{1.5f, 0};
  float speed = 1.2f;
  float attackEvery = 4;  // seconds; 0: never
  float attackRadius = 2.5f;
  float attackPush = 9;
  AudioClipRef hitSound;
  AudioClipRef attackSound;
  AudioClipRef downSound;
  // Working state, shown in the dump.
  int hitsTaken = 0;
  bool down = false;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& c) override;

 private:
  void blast();
  Rigidbody2D* body_ = nullptr;
  arcade::Flash flash_;
  SpriteRenderer* wave_ = nullptr;
  Vector3 start_;
  Vector3 scale_{1, 1, 1};
  bool towardsTo_ = true;
  float sinceAttack_ = 0;
  float warn_ = 0;     // seconds of the red glow before a blast
  float waveAge_ = -1;
  float hitFlash_ = 0;
  float downAge_ = -1;
  float lastHit_ = -10;
};

}  // namespace kestrane
