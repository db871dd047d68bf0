#pragma once
#include <vector>

#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/point_list.h"

namespace kestrane {

// A closed outline through `points`, convex or not; a concave one is simulated as convex
// pieces, which still count as one collider in every contact.
class PolygonCollider2D : public Collider2D {
  KESTRANE_TYPE(PolygonCollider2D)
 public:
  Synced<std::vector<Vector2>> points{syncMark(), {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
  Outline2D outline() const override;
  void checkLoaded(LoadContext& ctx) const override;
};

}  // namespace kestrane
