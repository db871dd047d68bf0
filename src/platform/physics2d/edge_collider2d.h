#pragma once
#include <vector>

#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/point_list.h"

namespace kestrane {

// An open chain of segments through `points`; solid from both sides, with no inside.
class EdgeCollider2D : public Collider2D {
  KESTRANE_TYPE(EdgeCollider2D)
 public:
  Synced<std::vector<Vector2>> points{syncMark(), {{-0.5f, 0}, {0.5f, 0}}};
  Outline2D outline() const override;
  void checkLoaded(LoadContext& ctx) const override;
};

}  // namespace kestrane
