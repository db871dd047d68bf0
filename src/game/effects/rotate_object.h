#pragma once
// Spins its object about its own y axis at a steady 7 degrees per second.
#include "platform/engine/component.h"

namespace kestrane {

class RotateObject : public Component {
  KESTRANE_TYPE(RotateObject)
 public:
  RotateObject() { setHooks(kUpdate); }
  bool rotate = true;
  static constexpr float kDegreesPerSecond = 7;

  // The spin always starts, whatever the content set; turning it off later stops it.
  void Start() override { rotate = true; }
  void Update() override;
};

}  // namespace kestrane
