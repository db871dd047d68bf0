/*
 * Records draw commands with the rows each may touch, then replays those that meet a target's rows
 * in the order they were added. An adder appends the command through add(), then setRows() stores
 * its row range and files its index under each block of rows it crosses. execute() reads a single
 * block's list when the target fits one, and otherwise scans the row ranges of the whole frame.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

// Appends to both vectors so their indices stay matched. The reference holds only until the next
// add, which may move the storage.
DrawCommand& DrawList::add(DrawCommand::Kind kind) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = kind;
  rows_.push_back({0, 0});
  return c;
}

// Must run before another add(), since it writes the last row entry and files the last command's
// index.
void DrawList::setRows(DrawCommand& c, float minY, float maxY) {
  // One row of margin either way: rasterising decides by pixel centres.
  c.rowBegin = static_cast<int>(std::max(std::floor(minY) - 1, -1e9f));
  c.rowEnd = static_cast<int>(std::min(std::ceil(maxY) + 1, 1e9f));
  rows_.back() = {c.rowBegin, c.rowEnd};
  // Only rows inside the frame are filed; with height 0 the end is never above 0, so this returns
  // early.
  const int begin = std::max(c.rowBegin, 0), end = std::min(c.rowEnd, height_);
  if (begin >= end) return;
  // The end row is exclusive: rows 30 to 64 fall in blocks 0 and 1, because 63 / 32 is 1.
  const size_t first = static_cast<size_t>(begin / kBinRows), last = static_cast<size_t>((end - 1) / kBinRows);
  if (bins_.size() <= last) bins_.resize(last + 1);  // once for a frame size
  const auto index = static_cast<uint32_t>(commands_.size() - 1);
  for (size_t b = first; b <= last; ++b) bins_[b].push_back(index);
}

void DrawList::texture(const TextureDraw& d) {
  DrawCommand& c = add(DrawCommand::Kind::Texture);
  c.texture = d;
  const Vector2 u = d.du * d.extentU, v = d.dv * d.extentV;
  // The four corners of the parallelogram bound its rows even when the axes are rotated or
  // negative.
  const float ys[4] = {d.origin.y, d.origin.y + u.y, d.origin.y + v.y, d.origin.y + u.y + v.y};
  setRows(c, *std::min_element(ys, ys + 4), *std::max_element(ys, ys + 4));
}

void DrawList::polygon(const Vector2* points, int count, Rgba8 color) {
  // A command stores at most four points, so other counts add nothing.
  if (count < 3 || count > 4) return;
  DrawCommand& c = add(DrawCommand::Kind::Polygon);
  c.pointCount = count;
  c.color = color;
  float lo = points[0].y, hi = points[0].y;
  for (int i = 0; i < count; ++i) {
    c.points[i] = points[i];
    lo = std::min(lo, points[i].y);
    hi = std::max(hi, points[i].y);
  }
  setRows(c, lo, hi);
}

void DrawList::texturedPolygon(const Vector2* points, int count, const TextureDraw& map) {
  if (count < 3 || count > 4) return;
  DrawCommand& c = add(DrawCommand::Kind::TexturedPolygon);
  c.pointCount = count;
  c.texture = map;
  float lo = points[0].y, hi = points[0].y;
  for (int i = 0; i < count; ++i) {
    c.points[i] = points[i];
    lo = std::min(lo, points[i].y);
    hi = std::max(hi, points[i].y);
  }
  setRows(c, lo, hi);
}

void DrawList::circle(Vector2 centre, float radius, Rgba8 color) {
  DrawCommand& c = add(DrawCommand::Kind::Circle);
  c.centre = centre;
  c.radius = radius;
  c.color = color;
  setRows(c, centre.y - radius, centre.y + radius);
}

static void run(const DrawCommand& c, const RasterTarget& target) {
  switch (c.kind) {
    case DrawCommand::Kind::Texture: drawTexture(target, c.texture); break;
    case DrawCommand::Kind::Polygon: fillConvex(target, c.points, c.pointCount, c.color); break;
    case DrawCommand::Kind::Circle: fillCircle(target, c.centre, c.radius, c.color); break;
    case DrawCommand::Kind::TexturedPolygon: fillConvexTextured(target, c.points, c.pointCount, c.texture); break;
  }
}

void DrawList::execute(const RasterTarget& target) const {
  // The block lists fit only the frame height they were filed for, and the target must start on a
  // block boundary or it could straddle two lists.
  const bool oneBlock = height_ == target.height && target.rowBegin % kBinRows == 0 &&
                        target.rowEnd - target.rowBegin <= kBinRows;
  if (oneBlock) {
    const auto block = static_cast<size_t>(target.rowBegin / kBinRows);
    // The lists grow only as far down as some command has reached, so a lower block may have none.
    if (block < bins_.size())
      for (uint32_t i : bins_[block]) run(commands_[i], target);
    return;
  }
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].end > target.rowBegin && rows_[i].begin < target.rowEnd) run(commands_[i], target);
}

}  // namespace kestrane
