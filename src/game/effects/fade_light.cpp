/*
 * Works out a light's intensity each frame from the clock and two fixed times, so the fade's
 * length does not depend on the frame rate.
 */
#include "game/effects/fade_light.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(FadeLight, Component) {
  return b.doc("Fades a light from intensity 4 to 0 over maxTime seconds from its creation.").base(Component::Type())
      .field("lightToDim", &FadeLight::lightToDim)
      .field("maxTime", &FadeLight::maxTime)
      .field("mStartTime", &FadeLight::mStartTime, kFieldReadOnly)
      .field("mEndTime", &FadeLight::mEndTime, kFieldReadOnly)
      .build();
}

void FadeLight::Awake() {
  mStartTime = Time::time();
  // maxTime is read only here; changing it later does not move the end.
  mEndTime = mStartTime + maxTime;
}

void FadeLight::Update() {
  Light* light = lightToDim.get();
  if (!light) {
    if (!warned_) engine().log.warning("Missing component: Light on: " + gameObject().name);
    warned_ = true;
    return;
  }
  // A fade of no length is over at once.
  const float f = mStartTime == mEndTime ? 0.0f
                                         : std::clamp((Time::time() - mEndTime) / (mStartTime - mEndTime), 0.0f, 1.0f);
  // Started at 0 with maxTime 30, the light at 7.5 s has f = (7.5 − 30) / (0 − 30) = 0.75, so
  // intensity 3.
  light->intensity = kStartIntensity * f;
}

}  // namespace kestrane
