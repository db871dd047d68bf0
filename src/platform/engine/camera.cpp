/*
 * Describes the camera's fields by name and finds the main camera by scanning the engine's objects
 * anew on each call.
 */
#include "platform/engine/camera.h"

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(Camera, Component) {
  return b.doc("Looks at the scene: orthographic size or perspective field of view, background colour, transparency sort mode; the main camera draws the frame.").base(Component::Type())
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("transparencySortMode", &Camera::transparencySortMode)
      .field("transparencySortAxis", &Camera::transparencySortAxis)
      .field("depth", &Camera::depth)
      .build();
}

// Gives null when no active object has an enabled camera. With an untagged camera listed before a
// tagged one, the first is only remembered and the scan goes on to return the tagged one.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (GameObject* o : engine().objects()) {
    if (!o->activeInHierarchy()) continue;
    Camera* c = o->GetComponent<Camera>();
    if (!c || !c->enabled) continue;
    if (o->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace kestrane
