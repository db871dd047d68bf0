#pragma once
// Something the ball hits that answers: it kicks the ball away at `kick` speed at least, scores
// `points`, plays one of `sounds` (at random), flashes towards `flashColor`, swells for a moment
// and shakes the camera by `shake`. With `sprites` it shows one of them at random after each hit.
// With `hitsToBreak` above 0 it breaks after that many hits (`breakPoints` more). With a
// `turnTarget` each hit turns that object by `turnDegrees` (smoothly), a switch that aims a beam.
#include <string>
#include <vector>

#include "game/arcade/arcade_ui.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class Bumper : public Component, public ContactListener2D {
  KESTRANE_TYPE(Bumper)
 public:
  Bumper() {
    setHooks(kUpdate);
    setHeard(kCollisionEnter);
  }
  float kick = 7;
  int points = 10;
  std::vector<AudioClipRef> sounds;
  Color flashColor{1, 1, 1, 1};
  float shake = 0;
  std::vector<SpriteRef> sprites;
  int hitsToBreak = 0;
  int breakPoints = 50;
  Ref<GameObject> turnTarget;
  float turnDegrees = 15;
  int hits = 0;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& c) override;

 private:
  arcade::Flash flash_;
  float flashLeft_ = 0;
  float turnLeft_ = 0;
  Vector3 scale_{1, 1, 1};
};

}  // namespace kestrane
