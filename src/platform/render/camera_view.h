#pragma once
// Where the camera puts the world on the screen: world points to framebuffer pixels.
#include "platform/engine/camera.h"
#include "platform/engine/math.h"

namespace kestrane {

class CameraView {
 public:
  // The camera looks along its object's forward axis (+z) with its up axis up the screen.
  static CameraView of(const Camera& camera, int screenWidth, int screenHeight);

  // Framebuffer pixels (y down); false when the point is behind a perspective camera.
  bool project(Vector3 world, Vector2& screen) const;
  // Pixels per world unit at a point: constant for an orthographic camera.
  float pixelsPerUnitAt(Vector3 world) const;
  // Distance along the view axis, and straight-line distance from the camera.
  float viewDepth(Vector3 world) const { return Vector3::Dot(world - position, forward); }
  float distance(Vector3 world) const { return (world - position).magnitude(); }

  Vector3 position, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  bool orthographic = true;
  float pixelsPerUnit = 1;  // orthographic
  float focal = 1;          // perspective: pixels at unit depth
  float nearClip = 0.3f;
  int width = 0, height = 0;
};

}  // namespace kestrane
