#pragma once
// Cameras. The main camera is the one tagged "MainCamera", else the first enabled one.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace kestrane {

enum class TransparencySortMode { Default, Perspective, Orthographic, CustomAxis };
template <>
struct EnumNames<TransparencySortMode> {
  static constexpr std::array names{"Default", "Perspective", "Orthographic", "CustomAxis"};
};

class Camera : public Component {
  KESTRANE_TYPE(Camera)
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the view's height, in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  TransparencySortMode transparencySortMode = TransparencySortMode::Default;
  Vector3 transparencySortAxis{0, 0, 1};
  float depth = 0;

  static Camera* main();
  // Screen points are pixels of the project's screen, x right and y up from the bottom left (as
  // the pointer reports them), with z the distance along the camera's view axis. The camera
  // looks along its object's forward axis (+z) with its up axis up the screen.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The world point at a screen point; z picks the distance along the view axis (for an
  // orthographic camera the plane, for a perspective one also how far apart pixels are).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace kestrane
