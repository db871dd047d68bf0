/*
 * Shakes by giving the object a fresh random local rotation each frame while time is left.
 * ShakeCamera adds to the running amplitude and time and restarts the fade from the sums. Update
 * draws the tilt, works out the next frame's amplitude from the share of time left, and then
 * counts the time down.
 */
#include "game/effects/camera_shake.h"

#include <algorithm>

#include "game/effects/game_object_shake2d.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(CameraShake, Component) {
  return b.doc("Tilts its object by small random angles for requested times, fading out; requests add up.").base(Component::Type())
      .field("debugMode", &CameraShake::debugMode, "Kept for content that sets it; nothing reads it.")
      .field("shakeAmount", &CameraShake::shakeAmount, "Current tilt amplitude in degrees; fades every frame while shakeDuration lasts.")
      .field("shakeDuration", &CameraShake::shakeDuration, "Seconds of shaking left; counts down every frame.")
      .field("shakePercentage", &CameraShake::shakePercentage, "Published: the share of the shake still to come (shakeDuration over startDuration).")
      .field("startAmount", &CameraShake::startAmount, "The amplitude the current shake fades from (set by ShakeCamera).")
      .field("startDuration", &CameraShake::startDuration, "The duration the current shake fades over (set by ShakeCamera).")
      .field("smooth", &CameraShake::smooth, "On: the object turns towards each new tilt at smoothAmount per second instead of jumping.")
      .field("smoothAmount", &CameraShake::smoothAmount, "How fast a smooth shake turns towards its tilt (per second).")
      .method("ShakeCamera", &CameraShake::ShakeCamera, "Adds amount degrees and duration seconds to the shake running now.")
      .method("ShakeCameraDefault", &CameraShake::ShakeCameraDefault, "ShakeCamera(0.1, 0.2).")
      .build();
}

void CameraShake::ShakeCamera(float amount, float duration) {
  shakeAmount += amount;
  shakeDuration += duration;
  // The fade restarts from the sums: with 0.05 degrees and 0.1 s left, ShakeCamera(0.1, 0.2) gives
  // 0.15 degrees fading over 0.3 s.
  startAmount = shakeAmount;
  startDuration = shakeDuration;
}

void CameraShake::Update() {
  Transform& tr = transform();
  if (shakeDuration <= 0) {
    // Written on every idle frame, so a lasting rotation set on this object would be lost.
    tr.setLocalRotation(Quaternion::identity());
    return;
  }
  // This frame's tilt uses the amplitude worked out on the frame before.
  const Vector3 p = engine().random.insideUnitSphere() * shakeAmount;
  // A shake started by writing shakeDuration alone has no start to fade from: it counts as
  // spent, so the amplitude falls to 0 rather than to not-a-number.
  shakePercentage = startDuration != 0 ? shakeDuration / startDuration : 0.0f;
  // Taken from startAmount, not from the last amplitude, which keeps the fade linear: 0.1 s left
  // of 0.4 s at 0.2 degrees gives 0.05.
  shakeAmount = shakePercentage * startAmount;
  const float dt = Time::deltaTime();
  shakeDuration -= dt;
  const Quaternion target = Quaternion::Euler({p.x, p.y, 0});
  // With smoothAmount 5 and a 0.02 s frame, the smooth turn covers a tenth of the way.
  if (!smooth) tr.setLocalRotation(target);
  else tr.setLocalRotation(nlerpClamped(tr.localRotation(), target, dt * smoothAmount));
}

}  // namespace kestrane
