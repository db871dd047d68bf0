#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

static void rowsOf(DrawCommand& c, float minY, float maxY) {
  // One row of margin either way: rasterising decides by pixel centres.
  c.rowBegin = static_cast<int>(std::max(std::floor(minY) - 1, -1e9f));
  c.rowEnd = static_cast<int>(std::min(std::ceil(maxY) + 1, 1e9f));
}

void DrawList::texture(const TextureDraw& d) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Texture;
  c.texture = d;
  const Vector2 u = d.du * d.extentU, v = d.dv * d.extentV;
  const float ys[4] = {d.origin.y, d.origin.y + u.y, d.origin.y + v.y, d.origin.y + u.y + v.y};
  rowsOf(c, *std::min_element(ys, ys + 4), *std::max_element(ys, ys + 4));
}

void DrawList::polygon(const Vector2* points, int count, Rgba8 color) {
  if (count < 3 || count > 4) return;
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Polygon;
  c.pointCount = count;
  c.color = color;
  float lo = points[0].y, hi = points[0].y;
  for (int i = 0; i < count; ++i) {
    c.points[i] = points[i];
    lo = std::min(lo, points[i].y);
    hi = std::max(hi, points[i].y);
  }
  rowsOf(c, lo, hi);
}

void DrawList::circle(Vector2 centre, float radius, Rgba8 color) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Circle;
  c.centre = centre;
  c.radius = radius;
  c.color = color;
  rowsOf(c, centre.y - radius, centre.y + radius);
}

void DrawList::execute(const RasterTarget& target) const {
  for (const DrawCommand& c : commands_) {
    if (c.rowEnd <= target.rowBegin || c.rowBegin >= target.rowEnd) continue;
    switch (c.kind) {
      case DrawCommand::Kind::Texture: drawTexture(target, c.texture); break;
      case DrawCommand::Kind::Polygon: fillConvex(target, c.points, c.pointCount, c.color); break;
      case DrawCommand::Kind::Circle: fillCircle(target, c.centre, c.radius, c.color); break;
    }
  }
}

}  // namespace kestrane
