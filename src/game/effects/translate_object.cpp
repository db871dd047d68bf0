/*
 * Computes the object's x from the clock through a triangle wave, leaving y and z as they are.
 */
#include "game/effects/translate_object.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(TranslateObject, Component) {
  return b.doc("Moves its object back and forth along world x between -7 and +7.").base(Component::Type()).build(); }

float TranslateObject::PingPong(float t, float length) {
  const float period = 2 * length;
  // Floor keeps x from 0 up to period for negative t too: t = 30, length 14 gives x = 2, result 2.
  const float x = t - std::floor(t / period) * period;
  return length - std::fabs(x - length);
}

void TranslateObject::Update() {
  Transform& tr = transform();
  const Vector3 p = tr.position();
  tr.setPosition({PingPong(2 * Time::time(), 14) - 7, p.y, p.z});
}

}  // namespace kestrane
