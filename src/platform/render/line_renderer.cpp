/*
 * Draws a polyline as one flat-coloured quadrilateral per segment, with discs at the joints of
 * wide lines. render() first projects all the points into scratch lists, with a half width in
 * pixels for each, and then adds the shapes to the frame's draw list. Points reach it through
 * worldPosition(), which bounds() uses too, so both agree on the space.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace kestrane {

KESTRANE_DESCRIBE(LineRenderer, Component) {
  return b.doc("Draws a polyline of varying width and colour, in local or world space.").base(Renderer::Type())
      .field("positions", &LineRenderer::positions, "The line's points, in world space or the object's local space (see useWorldSpace); SetLinePoints writes them from a machine.")
      .field("startWidth", &LineRenderer::startWidth, "Width at the first point, world units.")
      .field("endWidth", &LineRenderer::endWidth, "Width at the last point, world units.")
      .field("widthMultiplier", &LineRenderer::widthMultiplier, "Factor applied to both widths.")
      .field("startColor", &LineRenderer::startColor, "Colour at the first point.")
      .field("endColor", &LineRenderer::endColor, "Colour at the last point.")
      .field("useWorldSpace", &LineRenderer::useWorldSpace, "On: positions are world points; off: local to the object, moving with it.")
      .field("loop", &LineRenderer::loop, "On: joins the last point back to the first.")
      .build();
}

void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

Vector3 LineRenderer::worldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
  // Without points there is still a place to sort by: an empty box at the object.
  if (positions.empty()) return {transform().position(), {}};
  Bounds b{worldPosition(0), {}};
  for (int i = 1; i < positionCount(); ++i) b.encapsulate(worldPosition(i));
  // Half the wider end, added on x and y alone; z keeps the extent of the points.
  const float half = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  b.extents += Vector3{half, half, 0};
  return b;
}

static Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void LineRenderer::render(RenderContext& ctx) const {
  const int n = positionCount();
  if (n < 2) return;
  screen_.resize(static_cast<size_t>(n));
  halfWidths_.resize(static_cast<size_t>(n));
  // Finishes before any shape is queued, so a point that fails to project leaves no partial line
  // behind.
  for (int i = 0; i < n; ++i) {
    const Vector3 w = worldPosition(i);
    if (!ctx.view.project(w, screen_[i])) return;  // a line through the camera is not drawn
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    // A width of 0.2 at 50 pixels per unit gives a half width of 5 pixels.
    halfWidths_[i] = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * ctx.view.pixelsPerUnitAt(w) * 0.5f;
  }
  const Color base = shade(ctx, Color::white());
  const int segments = loop ? n : n - 1;
  for (int s = 0; s < segments; ++s) {
    // With loop and 4 points the segments are 0-1, 1-2, 2-3 and 3-0.
    const int i = s, j = (s + 1) % n;
    const Vector2 a = screen_[i], b = screen_[j];
    // The colour at the segment's middle: with 5 points the first segment takes 0.125. The closing
    // segment of a loop would get 1.125, so it is held at 1, the end colour.
    const float tMid = (static_cast<float>(i) + 0.5f) / static_cast<float>(n - 1);
    const Rgba8 colour = toRgba8(multiply(lerp(startColor, endColor, std::min(tMid, 1.0f)), base));
    // Keeps thin or distant lines at least one pixel wide.
    const float ha = std::max(halfWidths_[i], 0.5f), hb = std::max(halfWidths_[j], 0.5f);
    const Vector2 d = b - a;
    const float len = d.magnitude();
    // Points that fall on the same pixel position have no direction, and the normal divides by
    // this length.
    if (len < 1e-4f) continue;
    const Vector2 normal{-d.y / len, d.x / len};
    const Vector2 quad[4] = {a + normal * ha, b + normal * hb, b - normal * hb, a - normal * ha};
    ctx.list.polygon(quad, 4, colour);
    // Round joints keep wide lines closed at their corners.
    const bool inner = loop || j != n - 1;
    if (inner && hb >= 1.5f) ctx.list.circle(b, hb, colour);
  }
}

}  // namespace kestrane
