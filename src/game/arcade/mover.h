#pragma once
// Moves its object back and forth between `from` and `to` (offsets from where it starts) at
// `speed` units a second, times the level's pace, pausing `rest` seconds at each end. With a
// Kinematic Rigidbody2D on the object the body moves, so the ball meets a moving wall.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace kestrane {

class Rigidbody2D;

class Mover : public Component {
  KESTRANE_TYPE(Mover)
 public:
  Mover() { setHooks(kUpdate); }
  Vector2 from{-1, 0};
  Vector2 to{1, 0};
  float speed = 1;
  float rest = 0;
  float spin = 0;  // degrees a second about z, times the pace

  void Awake() override;
  void Update() override;

 private:
  Rigidbody2D* body_ = nullptr;
  Vector3 start_;
  bool towardsTo_ = true;
  float resting_ = 0;
};

}  // namespace kestrane
