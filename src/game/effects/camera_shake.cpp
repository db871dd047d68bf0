#include "game/effects/camera_shake.h"

#include <algorithm>

#include "game/effects/game_object_shake2d.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(CameraShake, Component) {
  return b.doc("Tilts its object by small random angles for requested times, fading out; requests add up.").base(Component::Type())
      .field("debugMode", &CameraShake::debugMode)
      .field("shakeAmount", &CameraShake::shakeAmount)
      .field("shakeDuration", &CameraShake::shakeDuration)
      .field("shakePercentage", &CameraShake::shakePercentage)
      .field("startAmount", &CameraShake::startAmount)
      .field("startDuration", &CameraShake::startDuration)
      .field("smooth", &CameraShake::smooth)
      .field("smoothAmount", &CameraShake::smoothAmount)
      .method("ShakeCamera", &CameraShake::ShakeCamera)
      .method("ShakeCameraDefault", &CameraShake::ShakeCameraDefault)
      .build();
}

void CameraShake::ShakeCamera(float amount, float duration) {
  shakeAmount += amount;
  shakeDuration += duration;
  startAmount = shakeAmount;
  startDuration = shakeDuration;
}

void CameraShake::Update() {
  Transform& tr = transform();
  if (shakeDuration <= 0) {
    tr.setLocalRotation(Quaternion::identity());
    return;
  }
  // This frame's tilt uses the amplitude worked out on the frame before.
  const Vector3 p = engine().random.insideUnitSphere() * shakeAmount;
  // A shake started by writing shakeDuration alone has no start to fade from: it counts as
  // spent, so the amplitude falls to 0 rather than to not-a-number.
  shakePercentage = startDuration != 0 ? shakeDuration / startDuration : 0.0f;
  shakeAmount = shakePercentage * startAmount;
  const float dt = Time::deltaTime();
  shakeDuration -= dt;
  const Quaternion target = Quaternion::Euler({p.x, p.y, 0});
  if (!smooth) tr.setLocalRotation(target);
  else tr.setLocalRotation(nlerpClamped(tr.localRotation(), target, dt * smoothAmount));
}

}  // namespace kestrane
