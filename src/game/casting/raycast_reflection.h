#pragma once
// One ray a frame, 100 units along the source's local y axis: the line runs from the source to
// the hit, and the fields tell what was hit, how far off, and which way the ray would bounce.
// With `enemyUse` the line and the distance and object outputs are left alone, for objects that
// only need the ray.
#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/physics2d/raycast_hit2d.h"
#include "platform/render/line_renderer.h"

namespace kestrane {

class RaycastReflection : public Component {
  KESTRANE_TYPE(RaycastReflection)
 public:
  TransformRef goTransform;  // none: this object's own, taken at creation
  Vector3 inDirection;
  int nReflections = 2;  // the line's vertex count, at least 1
  int nPoints = 0;
  LayerMask reflection_layers;
  float distanceRays = 0;
  Ref<GameObject> raysLastHit;
  int raysHitNumber = 0;
  bool enemyUse = false;

  static constexpr float kLength = 100;

  RaycastReflection() { setHooks(kUpdate); }
  void Awake() override;
  void Update() override;

 private:
  struct Ray2D {
    Vector2 origin, direction;
  };
  Ref<LineRenderer> lineRenderer;
  Ray2D ray;
  RaycastHit2D hit;
};

}  // namespace kestrane
