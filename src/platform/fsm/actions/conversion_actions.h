#pragma once
// Standard actions that turn one kind of point into another: vector3 to vector2 and back (the
// pointer is a vector3, a body's velocity a vector2), and screen pixels to world units and back
// through a camera.
#include "platform/fsm/action.h"

namespace kestrane {

class Camera;

// x and y of `vector3` into `vector2`.
class Vector3ToVector2 : public EveryFrameAction {
  KESTRANE_TYPE(Vector3ToVector2)
 public:
  FsmVector3 vector3;
  FsmVector2 vector2;
  void Reset() override;

 protected:
  void DoWork() override;
};

// `vector2` with `z` into `vector3`.
class Vector2ToVector3 : public EveryFrameAction {
  KESTRANE_TYPE(Vector2ToVector3)
 public:
  FsmVector2 vector2;
  FsmFloat z;
  FsmVector3 vector3;
  void Reset() override;

 protected:
  void DoWork() override;
};

// The camera a conversion uses: the object's Camera, or the main camera when none is named.
class CameraPointAction : public EveryFrameAction {
 public:
  FsmOwnerDefault camera;

 protected:
  Camera* findCamera();
};

// A screen point (pixels, y up from the bottom left, as GetMousePosition stores it) to the world
// point under it. Without a depth the point lies on the world plane z = 0, where a 2D level is.
class ScreenToWorldPoint : public CameraPointAction {
  KESTRANE_TYPE(ScreenToWorldPoint)
 public:
  FsmVector3 screenPoint;
  FsmFloat depth;
  FsmVector3 storeWorldPoint;
  FsmVector2 storeWorldPointVector2;
  void Reset() override;

 protected:
  void DoWork() override;
};

// A world point to its screen point, and to the place a UI element centred on it takes
// (anchoredPosition: pixels from the screen's centre).
class WorldToScreenPoint : public CameraPointAction {
  KESTRANE_TYPE(WorldToScreenPoint)
 public:
  FsmVector3 worldPoint;
  FsmVector3 storeScreenPoint;
  FsmVector2 storeAnchoredPosition;
  void Reset() override;

 protected:
  void DoWork() override;
};

}  // namespace kestrane
