#pragma once
// What the debug view draws over the frame: shapes in world space that the physics layer (or
// whoever knows them) adds each frame. The lists keep their storage from frame to frame.
#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/camera_view.h"
#include "platform/render/framebuffer.h"

namespace kestrane {

class DebugOverlay {
 public:
  struct Line {
    Vector3 a, b;
    Color color;
  };
  struct Circle {
    Vector3 centre;
    float radius;
    Color color;
  };
  struct Point {
    Vector3 position;
    Color color;
  };

  // Outline colours the debug view uses by default.
  static constexpr Color kCollider{0.2f, 1.0f, 0.3f, 1};
  static constexpr Color kTrigger{1.0f, 0.85f, 0.2f, 1};
  static constexpr Color kContact{1.0f, 0.2f, 0.2f, 1};
  static constexpr Color kRay{0.3f, 0.7f, 1.0f, 1};

  void line(Vector3 a, Vector3 b, Color c) { lines_.push_back({a, b, c}); }
  void circle(Vector3 centre, float radius, Color c) { circles_.push_back({centre, radius, c}); }
  void point(Vector3 p, Color c) { points_.push_back({p, c}); }
  // A closed outline through the points.
  void polygon(const Vector3* points, int count, Color c);
  void clear();

  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Circle>& circles() const { return circles_; }
  const std::vector<Point>& points() const { return points_; }

  // Lines and outlines 2 pixels wide, points as 7-pixel dots.
  void draw(Framebuffer& fb, const CameraView& view) const;

 private:
  std::vector<Line> lines_;
  std::vector<Circle> circles_;
  std::vector<Point> points_;
};

// Fills the overlay for one frame (installed by the layer that knows the shapes).
using DebugOverlaySource = std::function<void(DebugOverlay&)>;

}  // namespace kestrane
