/*
 * Dims a light along a straight line in game time. Awake fixes the two ends of the fade, and
 * Update derives the intensity from the clock each frame, so no error builds up from frame to
 * frame.
 */
#include "game/effects/fade_light.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(FadeLight, Component) {
  return b.doc("Fades a light from intensity 4 to 0 over maxTime seconds from its creation.").base(Component::Type())
      .field("lightToDim", &FadeLight::lightToDim, "The Light whose intensity fades from 4 to 0.")
      .field("maxTime", &FadeLight::maxTime, "Seconds the fade takes, counted from the object's creation.")
      .field("mStartTime", &FadeLight::mStartTime, kFieldReadOnly, "Working state: when the fade began (seconds of game time).")
      .field("mEndTime", &FadeLight::mEndTime, kFieldReadOnly, "Working state: when the fade ends.")
      .build();
}

void FadeLight::Awake() {
  mStartTime = Time::time();
  // maxTime is read here and not again, so changing it later does not move the end.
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
  // With maxTime 30, 7.5 s in gives f = -22.5 / -30 = 0.75 and intensity 3. Past the end f stays
  // 0.
  light->intensity = kStartIntensity * f;
}

}  // namespace kestrane
