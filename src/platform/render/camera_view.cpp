/*
 * Takes a camera's axes and scale factors once, in of(), so that placing a point needs just dot
 * products and one multiplication. Orthographic views scale by pixelsPerUnit; perspective ones by
 * focal over the point's depth.
 */
#include "platform/render/camera_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/det_math.h"
#include "platform/engine/game_object.h"

namespace kestrane {

CameraView CameraView::of(const Camera& camera, int screenWidth, int screenHeight) {
  CameraView v;
  const Transform& t = camera.transform();
  const Quaternion q = t.rotation();
  v.position = t.position();
  v.right = q * Vector3{1, 0, 0};
  v.up = q * Vector3{0, 1, 0};
  v.forward = q * Vector3{0, 0, 1};
  v.orthographic = camera.orthographic;
  v.width = screenWidth;
  v.height = screenHeight;
  v.nearClip = std::max(camera.nearClipPlane, 1e-4f);
  const float halfHeight = screenHeight * 0.5f;
  // A size of zero gives a scale of 0, which puts the points at mid-screen instead of dividing by
  // zero.
  v.pixelsPerUnit = camera.orthographicSize != 0 ? halfHeight / std::fabs(camera.orthographicSize) : 0;
  const float fov = std::clamp(camera.fieldOfView, 0.01f, 179.0f);
  // With 600 rows and 60 degrees: 300 / tan(30), about 520 pixels per unit at depth 1.
  v.focal = halfHeight / detmath::tan(fov * 0.5f * kDeg2Rad);
  return v;
}

bool CameraView::project(Vector3 world, Vector2& screen) const {
  const Vector3 d = world - position;
  const float x = Vector3::Dot(d, right), y = Vector3::Dot(d, up);
  float scale = pixelsPerUnit;
  if (!orthographic) {
    const float z = Vector3::Dot(d, forward);
    // Leaves screen unwritten; nearClip from of() is at least 1e-4, so the division below cannot
    // meet zero.
    if (z < nearClip) return false;
    scale = focal / z;
  }
  screen = {width * 0.5f + x * scale, height * 0.5f - y * scale};
  return true;
}

float CameraView::pixelsPerUnitAt(Vector3 world) const {
  if (orthographic) return pixelsPerUnit;
  const float z = viewDepth(world);
  return z < nearClip ? 0 : focal / z;
}

}  // namespace kestrane
