#pragma once
// A polyline through its positions: in world space, or in the object's local space so that it
// moves, turns and scales with the object. Width and colour run from start to end.
#include <vector>

#include "platform/render/renderer.h"

namespace kestrane {

class LineRenderer : public Renderer {
  KESTRANE_TYPE(LineRenderer)
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;  // joins the last position back to the first

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New positions start at the origin; shrinking keeps the storage for later growth.
  void setPositionCount(int count);
  // Out-of-range indices are ignored (read as the origin).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  // Where position i is in the world, whatever the space.
  Vector3 worldPosition(int index) const;

  Bounds bounds() const override;
  Vector3 sortPoint() const override { return bounds().center; }
  void render(RenderContext& ctx) const override;

 private:
  mutable std::vector<Vector2> screen_;  // projected positions, reused every frame
  mutable std::vector<float> halfWidths_;
};

}  // namespace kestrane
