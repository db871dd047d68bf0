#pragma once
// Fits the main camera's field of view to the width of a sprite, once, before the first frame.
#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/render/sprite_renderer.h"

namespace kestrane {

class CameraFOV : public Component {
  KESTRANE_TYPE(CameraFOV)
 public:
  CameraFOV() { setHooks(0); }

  Ref<SpriteRenderer> spriteB;

  void Start() override;
  // Degrees: the sprite's world width times the screen's height over its width, halved.
  static float fieldOfViewFor(float spriteWidth, int screenWidth, int screenHeight);
};

}  // namespace kestrane
