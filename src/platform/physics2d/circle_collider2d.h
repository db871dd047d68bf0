#pragma once
#include "platform/physics2d/collider2d.h"

namespace kestrane {

// A circle around the offset; a scaled object scales the radius by its larger axis.
class CircleCollider2D : public Collider2D {
  KESTRANE_TYPE(CircleCollider2D)
 public:
  float radius = 0.5f;
  Outline2D outline() const override;
  bool shapeNumbers(Vector2& out) const override;
  void checkLoaded(LoadContext& ctx) const override;
};

}  // namespace kestrane
