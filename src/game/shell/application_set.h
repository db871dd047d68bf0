#pragma once
// Caps the frame rate and sets how the main camera sorts overlapping transparent sprites.
#include "platform/engine/camera.h"
#include "platform/engine/component.h"

namespace kestrane {

class ApplicationSet : public Component {
  KESTRANE_TYPE(ApplicationSet)
 public:
  TransparencySortMode transparencySortMode = TransparencySortMode::Default;

  void Awake() override;
  // Again before the first frame: a main camera that changed since creation gets it too.
  void Start() override;

  static constexpr int kTargetFrameRate = 30;

 private:
  void applySortMode();
};

}  // namespace kestrane
