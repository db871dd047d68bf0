#include "platform/engine/camera.h"

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(Camera, Component) {
  return b.doc("Looks at the scene: orthographic size or perspective field of view, background colour, transparency sort mode; the main camera draws the frame.").base(Component::Type())
      .field("orthographic", &Camera::orthographic, "On: an orthographic view of orthographicSize; off: a perspective view of fieldOfView.")
      .field("orthographicSize", &Camera::orthographicSize, "Half the view's height in world units (orthographic).")
      .field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees (perspective).")
      .field("nearClipPlane", &Camera::nearClipPlane, "Nearest distance drawn.")
      .field("farClipPlane", &Camera::farClipPlane, "Farthest distance drawn.")
      .field("backgroundColor", &Camera::backgroundColor, "Colour the frame is cleared to.")
      .field("transparencySortMode", &Camera::transparencySortMode, "How overlapping transparent sprites are sorted (CustomAxis: along transparencySortAxis).")
      .field("transparencySortAxis", &Camera::transparencySortAxis, "The axis sprites are sorted along with CustomAxis.")
      .field("depth", &Camera::depth, "Order among cameras: the main camera is the one tagged MainCamera, else the first enabled.")
      .build();
}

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
