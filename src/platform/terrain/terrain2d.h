#pragma once
// Ground made from a path of 2D points in the object's local plane: an open path is filled from
// the path down to `bottom`, a closed one inside, in `fillColor` or with the material's main
// texture repeated over the ground (tinted by `fillColor`); the path itself is drawn as an edge
// line. Its
// collider (an EdgeCollider2D along the path, or a PolygonCollider2D around the filled area) is
// the one of that kind on the object, added when there is none. Editing points changes nothing
// until a rebuild is asked for; the rebuild then brings the fill and the collider in line at
// once, so that the same frame's physics and drawing see the new ground.
#include <array>
#include <vector>

#include "platform/physics2d/collider2d.h"
#include "platform/render/renderer.h"

namespace kestrane {

enum class TerrainCollider { None, Edge, Polygon };
template <>
struct EnumNames<TerrainCollider> {
  static constexpr std::array names{"None", "Edge", "Polygon"};
};

class Terrain2D : public Renderer {
  KESTRANE_TYPE(Terrain2D)
 public:
  std::vector<Vector2> path{{-5, 0}, {5, 0}};
  bool closed = false;
  float bottom = -5;  // local y the fill of an open path reaches down to
  Color fillColor{0.36f, 0.55f, 0.25f, 1};
  Color edgeColor{0.2f, 0.35f, 0.12f, 1};
  float edgeWidth = 0.15f;  // world units; 0 draws no edge
  TerrainCollider collider = TerrainCollider::Edge;

  // The path, point by point.
  int pointCount() const { return static_cast<int>(path.size()); }
  Vector2 GetPoint(int index) const;  // the origin for an index outside the path
  void SetPoint(int index, Vector2 point);  // ignored outside the path
  void GetPoints(std::vector<Vector2>& out) const { out.assign(path.begin(), path.end()); }
  void SetPoints(const std::vector<Vector2>& points) { path = points; }

  // Regenerates fill and collider from the path now. A partial rebuild remakes only the
  // segments next to points that changed since the last build (an open path whose number of
  // points stayed the same); anything else is built whole.
  void Rebuild(bool full);
  // Builds so far, whole and partial, for the dump and for tests.
  int fullBuilds = 0, partialBuilds = 0;

  Collider2D* pathCollider() const { return collider_.get(); }

  void Awake() override;
  Bounds bounds() const override;
  Vector3 sortPoint() const override { return bounds().center; }
  void prepare() const override;
  void render(RenderContext& ctx) const override;

 private:
  void buildAll();
  void buildSegments(size_t first, size_t end);
  void attachCollider();
  void fillColliderPoints();
  Vector2 bottomOf(Vector2 p) const { return {p.x, bottom}; }

  std::vector<Vector2> built_;                   // the path as last built
  std::vector<std::array<Vector2, 4>> strips_;   // open path: the fill under each segment
  std::vector<std::array<Vector2, 4>> pieces_;   // closed path: the fill as convex quads
  std::vector<int> pieceSizes_;
  Ref<Collider2D> collider_;
  mutable std::vector<Vector2> screen_;  // projected points, reused every frame
  SpriteHandle fillTexture_;
};

}  // namespace kestrane
