#pragma once
// A crystal to light: the reflected beam reaching it (its `_2D_Active_Object` calls `Light`
// from `On_Raycast`), or the ball hitting it when `ballLights` is on, lights it for good: its
// sprites show `litSprite` and flash towards `litColor`, `sound` plays, `points` score and a
// Crystals goal counts one step.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"
#include "platform/physics2d/contact.h"
#include "game/arcade/arcade_ui.h"

namespace kestrane {

class Crystal : public Component, public ContactListener2D {
  KESTRANE_TYPE(Crystal)
 public:
  Crystal() {
    setHooks(kUpdate);
    setHeard(kCollisionEnter);
  }
  int points = 100;
  bool ballLights = false;
  SpriteRef litSprite;
  Color litColor{0.55f, 1, 0.95f, 1};
  AudioClipRef sound;
  bool lit = false;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& c) override;
  void Light();

 private:
  arcade::Flash flash_;
  float glow_ = 0;
};

}  // namespace kestrane
