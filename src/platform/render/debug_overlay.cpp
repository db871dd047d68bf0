/*
 * Projects the collected world shapes through a camera view and draws them, lines first, then
 * circles, then points, so later kinds land on top.
 */
#include "platform/render/debug_overlay.h"

#include "platform/render/rasterizer.h"

namespace kestrane {

void DebugOverlay::polygon(const Vector3* points, int count, Color c) {
  // The remainder joins the last point back to the first; a count of zero adds nothing.
  for (int i = 0; i < count; ++i) line(points[i], points[(i + 1) % count], c);
}

void DebugOverlay::clear() {
  lines_.clear();
  circles_.clear();
  points_.clear();
}

void DebugOverlay::draw(Framebuffer& fb, const CameraView& view) const {
  constexpr float kWidth = 2, kDot = 3.5f;
  for (const Line& l : lines_) {
    Vector2 a, b;
    // Both ends must project: a line with one end nearer than the near plane is dropped whole, not
    // cut.
    if (view.project(l.a, a) && view.project(l.b, b)) drawSegment(fb, a, b, kWidth, toRgba8(l.color));
  }
  for (const Circle& c : circles_) {
    Vector2 centre;
    if (view.project(c.centre, centre))
      strokeCircle(fb, centre, c.radius * view.pixelsPerUnitAt(c.centre), kWidth, toRgba8(c.color));
  }
  for (const Point& p : points_) {
    Vector2 s;
    if (view.project(p.position, s)) fillCircle(fb, s, kDot, toRgba8(p.color));
  }
}

}  // namespace kestrane
