#pragma once
// Moves its object back and forth along world x between -7 and +7 at 2 units per second.
#include "platform/engine/component.h"

namespace kestrane {

class TranslateObject : public Component {
  KESTRANE_TYPE(TranslateObject)
 public:
  TranslateObject() { setHooks(kUpdate); }
  void Update() override;
  // The triangle wave rising from 0 to length and falling back, repeating.
  static float PingPong(float t, float length);
};

}  // namespace kestrane
