/*
 * Converts points between vector3 and vector2, and between screen pixels and world units through a
 * camera. Each action does its conversion in DoWork, which EveryFrameAction calls on enter and
 * again each frame while everyFrame is on; the inputs are read anew at every call, so a changed
 * variable counts from the next frame. The two camera actions first ask
 * CameraPointAction::findCamera and leave their result variables untouched when it gives no
 * camera.
 */
#include "platform/fsm/actions/conversion_actions.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(Vector3ToVector2, Action) {
  return b.doc("Turns a vector3 into a vector2 (its x and y), for a 2D body's velocity or a UI position.").runs("On enter, and every frame with everyFrame. Writes vector2.").resultsOnly().base(FsmStateAction::Type())
      .field("vector3", &Vector3ToVector2::vector3, "The vector3 read.")
      .field("vector2", &Vector3ToVector2::vector2, kFieldWritten, "Receives its x and y.")
      .field("everyFrame", &Vector3ToVector2::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void Vector3ToVector2::Reset() {
  vector3 = {};
  vector2 = {};
  everyFrame = false;
}
void Vector3ToVector2::DoWork() { vector2.setValue(vector3.value().xy()); }

KESTRANE_DESCRIBE(Vector2ToVector3, Action) {
  return b.doc("Turns a vector2 into a vector3 with the given z.").runs("On enter, and every frame with everyFrame. Writes vector3.").resultsOnly().base(FsmStateAction::Type())
      .field("vector2", &Vector2ToVector3::vector2, "The vector2 read (x and y).")
      .field("z", &Vector2ToVector3::z, "The z given to the vector3 (none: 0).")
      .field("vector3", &Vector2ToVector3::vector3, kFieldWritten, "Receives x, y and z.")
      .field("everyFrame", &Vector2ToVector3::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void Vector2ToVector3::Reset() {
  vector2 = {};
  z = {};
  vector3 = {};
  everyFrame = false;
}
void Vector2ToVector3::DoWork() {
  const Vector2 v = vector2.value();
  vector3.setValue({v.x, v.y, z.value()});
}

// Unset is tested before resolve, because resolve answers null for an unset target as well as for
// an object that is not there. Only the unset target falls back to the main camera; a named object
// that is missing or has no Camera gives null, and the caller then writes nothing.
Camera* CameraPointAction::findCamera() {
  if (camera.isUnset()) return Camera::main();
  GameObject* o = resolve(camera);
  return o ? o->GetComponent<Camera>() : nullptr;
}

KESTRANE_DESCRIBE(ScreenToWorldPoint, Action) {
  return b.doc("Turns a screen point in pixels (as GetMousePosition stores it) into the world point under it.").runs("On enter, and every frame with everyFrame. Writes storeWorldPoint and storeWorldPointVector2 (nothing without a camera).").resultsOnly().base(FsmStateAction::Type())
      .field("camera", &ScreenToWorldPoint::camera, "The object whose Camera converts (none: the main camera).")
      .field("screenPoint", &ScreenToWorldPoint::screenPoint, "Pixels, x right and y up from the screen's bottom left (z is not read).")
      .field("depth", &ScreenToWorldPoint::depth, "Distance along the camera's view axis (none: where the view meets the world plane z = 0).")
      .field("storeWorldPoint", &ScreenToWorldPoint::storeWorldPoint, kFieldWritten, "Receives the world point.")
      .field("storeWorldPointVector2", &ScreenToWorldPoint::storeWorldPointVector2, kFieldWritten, "Receives its x and y.")
      .field("everyFrame", &ScreenToWorldPoint::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void ScreenToWorldPoint::Reset() {
  camera = {};
  screenPoint = {};
  // None, and not 0, since DoWork tells the two apart: none asks for the plane z = 0, while 0 is a
  // real depth at the camera itself.
  depth = FsmFloat::none();
  storeWorldPoint = {};
  storeWorldPointVector2 = {};
  everyFrame = false;
}

// Settles the depth first, then hands the camera the pixel's x and y with that depth as z. The z
// that screenPoint carries is ignored, so a vector3 with any z can be used. Both stores come from
// the same world point and so agree.
void ScreenToWorldPoint::DoWork() {
  const Camera* cam = findCamera();
  if (!cam) return;
  float z = depth.value();
  if (depth.IsNone()) {
    // The view axis meets z = 0 this far from the camera; a view along the plane never does.
    const Vector3 forward = cam->transform().rotation() * Vector3{0, 0, 1};
    const float cz = cam->transform().position().z;
    // Solves cz + z * forward.z = 0 for z. A camera at z = -10 looking straight along +z
    // (forward.z = 1) gets 10; tilted until forward.z is 0.5 it gets 20. The threshold keeps a
    // nearly parallel view from dividing by a value close to zero; the depth is then 0.
    z = std::fabs(forward.z) > 1e-6f ? -cz / forward.z : 0.0f;
  }
  const Vector3 s = screenPoint.value();
  const Vector3 w = cam->ScreenToWorldPoint({s.x, s.y, z});
  storeWorldPoint.setValue(w);
  storeWorldPointVector2.setValue(w.xy());
}

KESTRANE_DESCRIBE(WorldToScreenPoint, Action) {
  return b.doc("Turns a world point into its screen point in pixels, and into the anchoredPosition a UI element on it takes.").runs("On enter, and every frame with everyFrame. Writes storeScreenPoint and storeAnchoredPosition (nothing without a camera).").resultsOnly().base(FsmStateAction::Type())
      .field("camera", &WorldToScreenPoint::camera, "The object whose Camera converts (none: the main camera).")
      .field("worldPoint", &WorldToScreenPoint::worldPoint, "The world point.")
      .field("storeScreenPoint", &WorldToScreenPoint::storeScreenPoint, kFieldWritten, "Receives pixels, x right and y up from the bottom left; z the distance along the view axis.")
      .field("storeAnchoredPosition", &WorldToScreenPoint::storeAnchoredPosition, kFieldWritten, "Receives the point in pixels from the screen's centre, as a UI element's anchoredPosition.")
      .field("everyFrame", &WorldToScreenPoint::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void WorldToScreenPoint::Reset() {
  camera = {};
  worldPoint = {};
  storeScreenPoint = {};
  storeAnchoredPosition = {};
  everyFrame = false;
}

void WorldToScreenPoint::DoWork() {
  const Camera* cam = findCamera();
  if (!cam) return;
  const Vector3 s = cam->WorldToScreenPoint(worldPoint.value());
  storeScreenPoint.setValue(s);
  const ProjectSettings& settings = engine().settings;
  // Moves the origin from the screen's bottom left to its centre. On a screen of 1920 by 1080, the
  // pixel (1200, 540) becomes (240, 0). The size is read from the project settings at each call,
  // so it must be in the same pixels that the camera's conversion uses.
  storeAnchoredPosition.setValue({s.x - settings.screenWidth * 0.5f, s.y - settings.screenHeight * 0.5f});
}

}  // namespace kestrane
