#pragma once
// Tilts its object (the camera or its holder) by small random angles about x and y for a
// requested time; the amplitude fades out linearly and requests add up.
#include "platform/engine/component.h"

namespace kestrane {

class CameraShake : public Component {
  KESTRANE_TYPE(CameraShake)
 public:
  CameraShake() { setHooks(kUpdate); }

  bool debugMode = false;  // kept for the content; nothing reads it
  float shakeAmount = 0;   // degrees
  float shakeDuration = 0;
  float shakePercentage = 0;
  float startAmount = 0;
  float startDuration = 0;
  bool smooth = false;
  float smoothAmount = 5;

  void ShakeCamera(float amount, float duration);
  void ShakeCameraDefault() { ShakeCamera(0.1f, 0.2f); }

  void Update() override;
};

}  // namespace kestrane
