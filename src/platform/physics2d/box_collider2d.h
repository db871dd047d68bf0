#pragma once
#include <array>

#include "platform/physics2d/collider2d.h"

namespace kestrane {

// An axis-aligned box in the object's local plane, centred on the offset.
class BoxCollider2D : public Collider2D {
  KESTRANE_TYPE(BoxCollider2D)
 public:
  Vector2 size{1, 1};
  Outline2D outline() const override;
  bool shapeNumbers(Vector2& out) const override;
  void checkLoaded(LoadContext& ctx) const override;

 private:
  mutable std::array<Vector2, 4> corners_{};
};

}  // namespace kestrane
