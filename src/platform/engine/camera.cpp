/*
 * Describes the camera's fields to content, converts points between world and screen, and picks
 * the main camera. Both conversions split a point along the camera's rotated right, up and forward
 * axes and share one scale, pixelsPerUnit, so they undo each other wherever that scale is not
 * zero. Screen size comes from the engine's project settings, with the view axis at the middle of
 * the screen.
 */
#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/det_math.h"

namespace kestrane {

KESTRANE_DESCRIBE(Camera, Component) {
  return b.doc("Looks at the scene: orthographic size or perspective field of view, background colour, transparency sort mode; the main camera draws the frame.").base(Component::Type())
      .field("orthographic", &Camera::orthographic, "On: an orthographic view of orthographicSize; off: a perspective view of fieldOfView.")
      .field("orthographicSize", &Camera::orthographicSize, "Half the view's height in world units (orthographic).")
      .field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees (perspective).")
      .field("nearClipPlane", &Camera::nearClipPlane, "Nearest distance a perspective view draws (an orthographic one draws everything).")
      .field("farClipPlane", &Camera::farClipPlane, kFieldIgnored, "Kept for content that sets it; nothing far away is clipped.")
      .field("backgroundColor", &Camera::backgroundColor, "Colour the frame is cleared to.")
      .field("transparencySortMode", &Camera::transparencySortMode, "How overlapping transparent sprites are sorted (CustomAxis: along transparencySortAxis).")
      .field("transparencySortAxis", &Camera::transparencySortAxis, "The axis sprites are sorted along with CustomAxis.")
      .field("depth", &Camera::depth, kFieldIgnored, "Kept for content that sets it; the main camera alone draws (the one tagged MainCamera, else the first enabled).")
      .method("WorldToScreenPoint", &Camera::WorldToScreenPoint, "The screen point (pixels, y up from the bottom left; z the depth) of a world point.")
      .method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint, "The world point at a screen point (pixels, y up from the bottom left; z the depth along the view).")
      .build();
}

namespace {

// Pixels per world unit at depth z along the view axis: one scale for an orthographic view,
// the focal length over z for a perspective one (0 at or behind the camera).
float pixelsPerUnit(const Camera& c, float z) {
  const float halfHeight = engine().settings.screenHeight * 0.5f;
  // On a screen 1080 high, orthographicSize 5 gives 540 / 5 = 108 pixels per unit at every depth.
  // A negative size counts by its magnitude, and zero gives scale 0 instead of a division by zero.
  if (c.orthographic) return c.orthographicSize != 0 ? halfHeight / std::fabs(c.orthographicSize) : 0.0f;
  // The clamp keeps the half angle above 0 and below 90 degrees, so the tangent stays positive and
  // finite.
  const float fov = std::clamp(c.fieldOfView, 0.01f, 179.0f);
  // With a 90 degree view on a screen 1080 high, the tangent is 1, so depth 10 gives 540 / 1 / 10
  // = 54 pixels per unit.
  return z > 0 ? halfHeight / detmath::tan(fov * 0.5f * kDeg2Rad) / z : 0.0f;
}

}  // namespace

// With scale 0, as for a point behind a perspective camera, the result is the screen's centre; z
// still carries the signed depth.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = transform();
  const Quaternion q = t.rotation();
  const Vector3 d = world - t.position();
  const float z = Vector3::Dot(d, q * Vector3{0, 0, 1});
  const float scale = pixelsPerUnit(*this, z);
  const ProjectSettings& s = engine().settings;
  return {s.screenWidth * 0.5f + Vector3::Dot(d, q * Vector3{1, 0, 0}) * scale,
          s.screenHeight * 0.5f + Vector3::Dot(d, q * Vector3{0, 1, 0}) * scale, z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform& t = transform();
  const Quaternion q = t.rotation();
  const float scale = pixelsPerUnit(*this, screen.z);
  const ProjectSettings& s = engine().settings;
  // Scale 0 has no inverse, so the sideways offset is dropped and the point lands on the view axis
  // at depth screen.z.
  const float x = scale != 0 ? (screen.x - s.screenWidth * 0.5f) / scale : 0.0f;
  const float y = scale != 0 ? (screen.y - s.screenHeight * 0.5f) / scale : 0.0f;
  return t.position() + q * Vector3{1, 0, 0} * x + q * Vector3{0, 1, 0} * y + q * Vector3{0, 0, 1} * screen.z;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (GameObject* o : engine().objects()) {
    if (!o->activeInHierarchy()) continue;
    Camera* c = o->GetComponent<Camera>();
    if (!c || !c->enabled) continue;
    // A tagged camera ends the search even when an untagged one came earlier; otherwise the first
    // active, enabled one in the engine's object order is returned, or null.
    if (o->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace kestrane
