#pragma once
// Fades a light from intensity 4 to 0 over maxTime seconds from its creation.
#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/render/light.h"

namespace kestrane {

class FadeLight : public Component {
  KESTRANE_TYPE(FadeLight)
 public:
  FadeLight() { setHooks(kUpdate); }
  Ref<Light> lightToDim;
  float maxTime = 30;
  static constexpr float kStartIntensity = 4;

  void Awake() override;
  void Update() override;

  float mStartTime = 0, mEndTime = 0;

 private:
  bool warned_ = false;
};

}  // namespace kestrane
