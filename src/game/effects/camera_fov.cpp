/*
 * Sets the main camera's field of view at Start from a sprite's width and the screen size in the
 * project settings. Nothing is recomputed later.
 */
#include "game/effects/camera_fov.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(CameraFOV, Component) {
  return b.doc("Fits the main camera's field of view to a sprite's width, once, before the first frame.").base(Component::Type()).field("spriteB", &CameraFOV::spriteB, "The sprite whose world width the main camera's field of view is fitted to, at Start.").build();
}

float CameraFOV::fieldOfViewFor(float w, int screenWidth, int screenHeight) {
  // A sprite 9 units wide on a 1080 by 1920 screen gives 9 * 1920 / 1080 * 0.5 = 8 degrees.
  return w * static_cast<float>(screenHeight) / static_cast<float>(screenWidth) * 0.5f;
}

void CameraFOV::Start() {
  SpriteRenderer* sprite = spriteB.get();
  Camera* cam = Camera::main();
  if (!sprite) {
    engine().log.warning("Missing component: SpriteRenderer on: " + gameObject().name);
    return;
  }
  if (!cam) return;  // nothing to fit
  const ProjectSettings& s = engine().settings;
  cam->fieldOfView = fieldOfViewFor(sprite->bounds().size().x, s.screenWidth, s.screenHeight);
}

}  // namespace kestrane
