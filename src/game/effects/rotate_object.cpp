#include "game/effects/rotate_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(RotateObject, Component) {
  return b.doc("Spins its object about its own y axis at 7 degrees per second.").base(Component::Type()).field("rotate", &RotateObject::rotate, "Spinning on or off (always on at Start; turning it off later stops the spin).").build();
}

void RotateObject::Update() {
  if (!rotate) return;
  Transform& tr = transform();
  // In its own space: the step turns after the rotation it already has.
  tr.setLocalRotation(tr.localRotation() * Quaternion::Euler({0, kDegreesPerSecond * Time::deltaTime(), 0}));
}

}  // namespace kestrane
