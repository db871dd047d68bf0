#pragma once
// A gem to collect: its object's trigger collider takes the ball (an object with a Launcher),
// scores `points`, plays `sound`, counts one step of a Gems goal and goes. It bobs meanwhile.
#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class Gem : public Component, public ContactListener2D {
  KESTRANE_TYPE(Gem)
 public:
  Gem() {
    setHooks(kUpdate);
    setHeard(kTriggerEnter);
  }
  int points = 100;
  AudioClipRef sound;
  bool collected = false;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void Collect();

 private:
  float phase_ = 0;
};

}  // namespace kestrane
